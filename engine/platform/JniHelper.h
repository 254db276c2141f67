// The JNI helper: the host's Java VM, the calling thread's JNIEnv, static
// method calls looked up by class, name and signature at each call, and text
// conversion between UTF-8 and Java strings.
//
// Usage:
//   reef::JniHelper::setJavaVM(vm);  // once, before the first call
//   reef::JniHelper::callStaticVoidMethod("com/example/Host", "sendEmail", "(Ljava/lang/String;)V",
//                                         {std::string("/sdcard/a.png")});
//   std::optional<bool> ready =
//       reef::JniHelper::callStaticBooleanMethod("com/example/Host", "hasVideoAd", "()Z");
//
// A class or method that cannot be found, or an exception thrown by the Java
// side, logs one error line, clears the exception and skips the call: void
// calls answer false, the others none. Strings travel as real UTF-8 both ways
// (through java.lang.String's own charset code, not JNI's modified UTF-8), so
// characters outside the BMP survive.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace reef {

// One Java argument: boolean (Z), int (I), float (F) or String (Ljava/lang/String;).
using JniArgument = std::variant<bool, jint, jfloat, std::string>;

class JniHelper {
 public:
  static void setJavaVM(JavaVM* vm);
  static JavaVM* getJavaVM();
  // The calling thread's environment. A thread that the VM does not know is
  // attached on first use and detached when it ends. Null without a VM.
  static JNIEnv* getEnv();

  // `className` uses '/' between package parts, as in "com/example/Host".
  static bool callStaticVoidMethod(const std::string& className, const std::string& method,
                                   const std::string& signature,
                                   const std::vector<JniArgument>& arguments = {});
  static std::optional<bool> callStaticBooleanMethod(const std::string& className, const std::string& method,
                                                     const std::string& signature,
                                                     const std::vector<JniArgument>& arguments = {});
  // A null result gives an empty text.
  static std::optional<std::string> callStaticStringMethod(const std::string& className,
                                                           const std::string& method,
                                                           const std::string& signature,
                                                           const std::vector<JniArgument>& arguments = {});

  // A new local reference; null (with the exception cleared) when it cannot be made.
  static jstring newStringUtf8(JNIEnv* env, const std::string& text);
  // The text as UTF-8 ("getBytes" with the charset "utf-8"); null gives none.
  // These two log nothing, so that host threads may use them.
  static std::optional<std::string> toUtf8(JNIEnv* env, jstring text);
  static jintArray newIntArray(JNIEnv* env, const std::vector<jint>& values);
};

}  // namespace reef
