// A stand-in conversion library that hands back exactly what it was given, in brackets, so a
// test sees the text the program passed.
#include <cstring>
#include <string>

namespace {
std::string g_result;
}

extern "C" __attribute__((visibility("default"))) const char *convrtftotext(const char *rtf)
{
    g_result = "[";
    g_result += rtf ? rtf : "";
    g_result += "]";
    return g_result.c_str();
}
