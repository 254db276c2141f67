// Access to the test's Java VM and to the static fields of the Java stand-ins
// of the host, independent of the JNI helper under test: texts are compared
// as the UTF-16 that Java holds.
#pragma once

#include <jni.h>

#include <string>

#include "Platform/HostClass.h"

namespace jni_test {

constexpr const char* kHostClass = LAGOONA_HOST_CLASS;
constexpr const char* kBareHostClass = JNI_TEST_BARE_CLASS;

// The VM the runner made; null before it is up.
JavaVM* javaVM();
// The main thread's environment; fails the test when there is none.
JNIEnv* mainEnv();

std::u16string utf16Of(JNIEnv* env, jstring text);
jstring newUtf16String(JNIEnv* env, const std::u16string& text);

std::u16string staticStringField(const char* className, const char* field);
void setStaticStringField(const char* className, const char* field, const std::u16string& value);
void setStaticBooleanField(const char* className, const char* field, bool value);
int staticIntField(const char* className, const char* field);
// Static void methods taking nothing, or an int and a String.
void callStaticVoid(const char* className, const char* method);
void callStaticIntString(const char* className, const char* method, int value, const std::u16string& text);
// The calls the host stand-in recorded since the last take, one per line.
std::string takeHostCalls();

}  // namespace jni_test
