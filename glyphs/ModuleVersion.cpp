// The library's version, asked for by name when the program lists its modules.
extern "C" __attribute__((visibility("default"))) const char* ModuleVersion()
{
    return "1.0.0.0";
}
