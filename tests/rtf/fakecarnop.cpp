// A stand-in conversion library that hands back exactly what it was given, in brackets, so a
// test sees the text the program passed.
#include <cstring>
#include <string>

namespace {
std::string g_result;
}

extern "C" __attribute__((visibility("default"))) const char *convrtftotext(const char *rtf)
{
    g_result.assign(1, '[');
    if (rtf) {
        g_result.append(rtf, std::strlen(rtf));
    }
    g_result.push_back(']');
    return g_result.c_str();
}
