/*
 * Calls static Java methods from native threads and converts strings and int arrays for them.
 * setJavaVM() has to come first. The callStatic functions share invokeStatic(), which gets the
 * thread's JNIEnv, opens a local reference frame, looks up class and method, converts the
 * arguments and checks for exceptions, while a small lambda makes the typed call. Failures are
 * logged and come back as false or nullopt with the Java exception cleared, since most JNI
 * functions must not be called while one is pending.
 */
#include "platform/JniHelper.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "base/Log.h"

namespace reef {
namespace {

// Atomic because the thread that sets it need not be the one that makes the calls.
std::atomic<JavaVM*> javaVM{nullptr};

// Detaches a thread that getEnv attached, when the thread ends.
struct ThreadAttachment {
  // Stays null on threads that were already attached, which are not ours to detach.
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment threadAttachment;

// Frees every local reference made during a call, whichever thread makes it:
// a native thread never returns to Java, so nothing else would free them.
class LocalFrame {
 public:
  // 16 is the room guaranteed at the start, not a limit on references. If the push fails, an
  // exception is pending and there is no frame to pop; popping anyway would free the caller's
  // references.
  explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(16) == JNI_OK) {}
  ~LocalFrame() {
    // Passing null carries no reference out, so nothing local made inside the frame may be used
    // after it.
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  bool ok() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

// The pending exception's text, clearing it.
std::string takeException(JNIEnv* env) {
  // The reference is taken before clearing, since clearing drops the exception, and the lookups
  // below need none pending. With nothing pending the result is an empty string.
  jthrowable thrown = env->ExceptionOccurred();
  env->ExceptionClear();
  if (!thrown) return {};
  std::string text = "unknown exception";
  if (jclass objectClass = env->FindClass("java/lang/Object")) {
    jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    auto description = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
    // toString() can throw as well; the text then stays "unknown exception".
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (auto utf8 = JniHelper::toUtf8(env, description)) text = *utf8;
    // Deleted by hand because invokeStatic() also comes here when its local frame could not be
    // opened.
    env->DeleteLocalRef(description);
    env->DeleteLocalRef(objectClass);
  } else {
    env->ExceptionClear();
  }
  env->DeleteLocalRef(thrown);
  return text;
}

bool isAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass the test below 0x80.
    // Zero is refused because NewStringUTF stops at the first one.
    const auto byte = static_cast<unsigned char>(c);
    return byte != 0 && byte < 0x80;
  });
}

using Invocation = std::function<void(JNIEnv*, jclass, jmethodID, const jvalue*)>;

// Finds the method, converts the arguments, runs `invoke` and checks for an
// exception; false when the call was skipped or threw.
bool invokeStatic(const std::string& className, const std::string& method, const std::string& signature,
                  const std::vector<JniArgument>& arguments, const Invocation& invoke) {
  JNIEnv* env = JniHelper::getEnv();
  if (!env) {
    REEF_LOG_ERROR("JNI: no Java VM for %s.%s", className.c_str(), method.c_str());
    return false;
  }
  // Opened before the first lookup, so every return below frees the class and any strings already
  // made.
  LocalFrame frame(env);
  if (!frame.ok()) {
    REEF_LOG_ERROR("JNI: no room for local references calling %s.%s: %s", className.c_str(), method.c_str(),
                   takeException(env).c_str());
    return false;
  }
  jclass hostClass = env->FindClass(className.c_str());
  if (!hostClass) {
    REEF_LOG_ERROR("JNI: class %s not found: %s", className.c_str(), takeException(env).c_str());
    return false;
  }
  // The lookup checks the signature against the Java method, but the arguments are not checked
  // against the signature. The caller must keep them in step: "(IZ)V" needs a jint and then a
  // bool.
  jmethodID methodId = env->GetStaticMethodID(hostClass, method.c_str(), signature.c_str());
  if (!methodId) {
    REEF_LOG_ERROR("JNI: static method %s.%s%s not found: %s", className.c_str(), method.c_str(),
                   signature.c_str(), takeException(env).c_str());
    return false;
  }
  std::vector<jvalue> values(arguments.size());
  // Each jvalue is a union, and Java reads the member that the signature names, so the argument's
  // type decides which one is filled.
  for (size_t i = 0; i < arguments.size(); ++i) {
    const JniArgument& argument = arguments[i];
    if (const auto* flag = std::get_if<bool>(&argument)) {
      values[i].z = *flag ? JNI_TRUE : JNI_FALSE;
    } else if (const auto* integer = std::get_if<jint>(&argument)) {
      values[i].i = *integer;
    } else if (const auto* real = std::get_if<jfloat>(&argument)) {
      values[i].f = *real;
    } else {
      values[i].l = JniHelper::newStringUtf8(env, std::get<std::string>(argument));
      // newStringUtf8() has already cleared its exception, so only the argument's position is
      // logged and the Java method is not called.
      if (!values[i].l) {
        REEF_LOG_ERROR("JNI: cannot make argument %zu of %s.%s", i, className.c_str(), method.c_str());
        return false;
      }
    }
  }
  invoke(env, hostClass, methodId, values.data());
  // After an exception the returned value means nothing, so the callers discard it when this gives
  // false.
  if (env->ExceptionCheck()) {
    REEF_LOG_ERROR("JNI: %s.%s threw %s", className.c_str(), method.c_str(), takeException(env).c_str());
    return false;
  }
  return true;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { javaVM = vm; }

JavaVM* JniHelper::getJavaVM() { return javaVM; }

JNIEnv* JniHelper::getEnv() {
  JavaVM* vm = javaVM;
  if (!vm) return nullptr;
  JNIEnv* env = nullptr;
  const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (state == JNI_OK) return env;
  // Attaching helps only a detached thread; other states, such as an unsupported JNI version, are
  // final.
  if (state != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
  // Android's jni.h declares this parameter as JNIEnv**, the desktop one as void**, hence the two
  // forms.
  if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
  // Reached only when this call attached the thread, so the detach at thread end matches it. Later
  // calls on the thread return early with JNI_OK.
  threadAttachment.vm = vm;
  return env;
}

bool JniHelper::callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature,
                                     const std::vector<JniArgument>& arguments) {
  return invokeStatic(className, method, signature, arguments,
                      [](JNIEnv* env, jclass hostClass, jmethodID methodId, const jvalue* values) {
                        env->CallStaticVoidMethodA(hostClass, methodId, values);
                      });
}

std::optional<bool> JniHelper::callStaticBooleanMethod(const std::string& className,
                                                       const std::string& method,
                                                       const std::string& signature,
                                                       const std::vector<JniArgument>& arguments) {
  jboolean result = JNI_FALSE;
  const bool called =
      invokeStatic(className, method, signature, arguments,
                   [&result](JNIEnv* env, jclass hostClass, jmethodID methodId, const jvalue* values) {
                     result = env->CallStaticBooleanMethodA(hostClass, methodId, values);
                   });
  // An empty result means the call was skipped or threw, which callers can tell from a Java false.
  if (!called) return std::nullopt;
  return result == JNI_TRUE;
}

std::optional<std::string> JniHelper::callStaticStringMethod(const std::string& className,
                                                             const std::string& method,
                                                             const std::string& signature,
                                                             const std::vector<JniArgument>& arguments) {
  std::optional<std::string> text;
  const bool called = invokeStatic(
      className, method, signature, arguments,
      [&text](JNIEnv* env, jclass hostClass, jmethodID methodId, const jvalue* values) {
        // Converted inside the call's local frame, which frees the Java string.
        auto result = static_cast<jstring>(env->CallStaticObjectMethodA(hostClass, methodId, values));
        // Tested first because toUtf8() makes JNI calls of its own; a pending exception is left
        // for invokeStatic() to log. A null Java string becomes an empty one, so nullopt is kept
        // for failed calls.
        if (!env->ExceptionCheck()) text = toUtf8(env, result).value_or(std::string());
      });
  if (!called) return std::nullopt;
  return text;
}

jstring JniHelper::newStringUtf8(JNIEnv* env, const std::string& text) {
  // Plain ASCII is the same in modified UTF-8; anything else goes through
  // new String(bytes, "UTF-8"), which JNI's NewStringUTF would get wrong for
  // characters outside the BMP and for embedded zeros.
  if (isAscii(text)) {
    jstring result = env->NewStringUTF(text.c_str());
    if (!result) env->ExceptionClear();
    return result;
  }
  jstring result = nullptr;
  jclass stringClass = env->FindClass("java/lang/String");
  // Each step runs only if the one before gave a result, so a failure anywhere falls through to
  // the shared clean-up with result still null.
  jmethodID constructor =
      stringClass ? env->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V") : nullptr;
  jbyteArray bytes = constructor ? env->NewByteArray(static_cast<jsize>(text.size())) : nullptr;
  jstring charset = bytes ? env->NewStringUTF("UTF-8") : nullptr;
  if (charset) {
    // The length is in bytes, not characters: "é" is sent as the two bytes C3 A9 and becomes a
    // Java string of length 1.
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()),
                            reinterpret_cast<const jbyte*>(text.data()));
    result = static_cast<jstring>(env->NewObject(stringClass, constructor, bytes, charset));
  }
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    result = nullptr;
  }
  env->DeleteLocalRef(charset);
  env->DeleteLocalRef(bytes);
  env->DeleteLocalRef(stringClass);
  return result;
}

std::optional<std::string> JniHelper::toUtf8(JNIEnv* env, jstring text) {
  if (!text) return std::nullopt;
  std::optional<std::string> result;
  jclass stringClass = env->FindClass("java/lang/String");
  // getBytes is used because GetStringUTFChars gives modified UTF-8, where an emoji takes six
  // bytes instead of the standard four.
  jmethodID getBytes =
      stringClass ? env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B") : nullptr;
  jstring charset = getBytes ? env->NewStringUTF("utf-8") : nullptr;
  auto bytes = charset ? static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset)) : nullptr;
  if (bytes && !env->ExceptionCheck()) {
    // Sized from the array, so embedded zeros survive and an empty Java string gives an empty
    // text, not nullopt.
    std::string utf8(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()), reinterpret_cast<jbyte*>(utf8.data()));
    result = std::move(utf8);
  }
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    result.reset();
  }
  env->DeleteLocalRef(bytes);
  env->DeleteLocalRef(charset);
  env->DeleteLocalRef(stringClass);
  return result;
}

jintArray JniHelper::newIntArray(JNIEnv* env, const std::vector<jint>& values) {
  // An empty vector gives an array of length 0; null means the allocation failed. The array is a
  // local reference, so it lasts only as long as the caller's local frame.
  jintArray array = env->NewIntArray(static_cast<jsize>(values.size()));
  if (!array) {
    env->ExceptionClear();
    return nullptr;
  }
  env->SetIntArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
  return array;
}

}  // namespace reef
