// A library with the conversion library's name but without its entry.
extern "C" __attribute__((visibility("default"))) int somethingelse()
{
    return 1;
}
