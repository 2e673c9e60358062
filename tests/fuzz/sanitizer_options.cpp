// Sanitizer settings built into every fuzz target, under the ones the
// environment gives.
//
// QSettings decodes an "@Variant(...)" value with QDataStream, which sizes a
// list by the count the bytes declare: 35 bytes of an INI file can ask for
// 25 GB. Qt copes when that allocation fails, and a granted one is never
// touched; so under AddressSanitizer a refused allocation returns null, as the
// system's malloc would, instead of ending the run.
extern "C" __attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}
