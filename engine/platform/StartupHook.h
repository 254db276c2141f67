// The C hook through which the engine's Android glue starts the game library:
// the glue calls `reef_main` once when the library has loaded, on the main
// thread, with the thread's JNI environment. The game defines it; it creates
// the application object, which the glue then drives.
#pragma once

#include <jni.h>

extern "C" JNIEXPORT void JNICALL reef_main(JNIEnv* env);
