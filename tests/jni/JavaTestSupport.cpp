/*
 * Reads and writes static fields of Java classes and calls their static methods through plain JNI.
 * An operation takes the main thread's environment, then the class, then the member ID, and looks
 * each up only when the one before was found. A failed lookup is recorded as a non-fatal test
 * failure with its Java exception cleared, and readers then return a placeholder text or number.
 * Local references are deleted by hand after use, because a thread attached from native code
 * otherwise keeps them until it detaches.
 */
#include "JavaTestSupport.h"

#include <gtest/gtest.h>

namespace jni_test {
namespace {

// A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed in that
// state, so it is printed and cleared before returning null. On success the caller owns a local
// reference.
jclass findClass(JNIEnv* env, const char* className) {
  jclass found = env->FindClass(className);
  if (!found) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "class " << className << " not found";
  }
  return found;
}

jfieldID staticField(JNIEnv* env, jclass owner, const char* field, const char* signature) {
  jfieldID id = env->GetStaticFieldID(owner, field, signature);
  if (!id) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << "static field " << field << " not found";
  }
  return id;
}

// Clearing the exception lets the test go on making JNI calls after the failure is recorded.
void checkNoException(JNIEnv* env, const char* what) {
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    env->ExceptionClear();
    ADD_FAILURE() << what << " threw";
  }
}

}  // namespace

JNIEnv* mainEnv() {
  JNIEnv* env = nullptr;
  // GetEnv only reports an existing attachment, so a call from an unattached thread fails the test
  // instead of attaching that thread.
  if (!javaVM() || javaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
    ADD_FAILURE() << "no Java VM on the main thread";
    return nullptr;
  }
  return env;
}

// The length counts UTF-16 units, not characters: U+1F420 takes two. Zero units are kept, and a
// null string gets a marker text so that it cannot be mistaken for an empty one.
std::u16string utf16Of(JNIEnv* env, jstring text) {
  if (!text) return u"<null>";
  std::u16string result(static_cast<size_t>(env->GetStringLength(text)), u'\0');
  env->GetStringRegion(text, 0, static_cast<jsize>(result.size()), reinterpret_cast<jchar*>(result.data()));
  return result;
}

// The length is passed explicitly, so an embedded zero does not end the text, and unpaired
// surrogates go to Java unchanged.
jstring newUtf16String(JNIEnv* env, const std::u16string& text) {
  return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

std::u16string staticStringField(const char* className, const char* field) {
  JNIEnv* env = mainEnv();
  jclass owner = env ? findClass(env, className) : nullptr;
  jfieldID id = owner ? staticField(env, owner, field, "Ljava/lang/String;") : nullptr;
  if (!id) return u"<missing>";
  auto value = static_cast<jstring>(env->GetStaticObjectField(owner, id));
  std::u16string text = utf16Of(env, value);
  env->DeleteLocalRef(value);
  env->DeleteLocalRef(owner);
  return text;
}

void setStaticStringField(const char* className, const char* field, const std::u16string& value) {
  JNIEnv* env = mainEnv();
  jclass owner = env ? findClass(env, className) : nullptr;
  jfieldID id = owner ? staticField(env, owner, field, "Ljava/lang/String;") : nullptr;
  if (!id) return;
  jstring text = newUtf16String(env, value);
  env->SetStaticObjectField(owner, id, text);
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(owner);
}

void setStaticBooleanField(const char* className, const char* field, bool value) {
  JNIEnv* env = mainEnv();
  jclass owner = env ? findClass(env, className) : nullptr;
  jfieldID id = owner ? staticField(env, owner, field, "Z") : nullptr;
  if (!id) return;
  env->SetStaticBooleanField(owner, id, value ? JNI_TRUE : JNI_FALSE);
  env->DeleteLocalRef(owner);
}

int staticIntField(const char* className, const char* field) {
  JNIEnv* env = mainEnv();
  jclass owner = env ? findClass(env, className) : nullptr;
  jfieldID id = owner ? staticField(env, owner, field, "I") : nullptr;
  // A real field may hold -1 too; the recorded test failure is what tells the two cases apart.
  if (!id) return -1;
  const int value = env->GetStaticIntField(owner, id);
  env->DeleteLocalRef(owner);
  return value;
}

void callStaticVoid(const char* className, const char* method) {
  JNIEnv* env = mainEnv();
  jclass owner = env ? findClass(env, className) : nullptr;
  jmethodID id = owner ? env->GetStaticMethodID(owner, method, "()V") : nullptr;
  // The check comes before the test of the ID, because a failed method lookup returns null and
  // also leaves an exception pending that has to be cleared.
  checkNoException(env, method);
  if (!id) return;
  env->CallStaticVoidMethod(owner, id);
  checkNoException(env, method);
  env->DeleteLocalRef(owner);
}

void callStaticIntString(const char* className, const char* method, int value, const std::u16string& text) {
  JNIEnv* env = mainEnv();
  jclass owner = env ? findClass(env, className) : nullptr;
  jmethodID id = owner ? env->GetStaticMethodID(owner, method, "(ILjava/lang/String;)V") : nullptr;
  checkNoException(env, method);
  if (!id) return;
  jstring javaText = newUtf16String(env, text);
  env->CallStaticVoidMethod(owner, id, static_cast<jint>(value), javaText);
  checkNoException(env, method);
  env->DeleteLocalRef(javaText);
  env->DeleteLocalRef(owner);
}

// Taking also empties the record, so tests call this in their set-up to drop what an earlier test
// left behind.
std::string takeHostCalls() {
  JNIEnv* env = mainEnv();
  jclass owner = env ? findClass(env, kHostClass) : nullptr;
  jmethodID id = owner ? env->GetStaticMethodID(owner, "takeCalls", "()Ljava/lang/String;") : nullptr;
  checkNoException(env, "takeCalls");
  if (!id) return "<no takeCalls>";
  auto calls = static_cast<jstring>(env->CallStaticObjectMethod(owner, id));
  checkNoException(env, "takeCalls");
  const std::u16string text = utf16Of(env, calls);
  env->DeleteLocalRef(calls);
  env->DeleteLocalRef(owner);
  // The call names and the kinds the tests use are ASCII.
  return std::string(text.begin(), text.end());
}

}  // namespace jni_test
