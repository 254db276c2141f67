// The runner of jni_tests: one Java VM for the process (a VM cannot be made
// twice), with the compiled stand-ins of the host on its class path
// ($LAGOONA_JNI_CLASS_PATH) and -Xcheck:jni, so that misuse of JNI is caught.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <string>

#include "JavaTestSupport.h"

namespace jni_test {
namespace {

JavaVM* vm = nullptr;

// The exported name of a native method by the JNI rule ('_' is "_1", '/' is '_').
std::string exportedName(const std::string& className, const std::string& method) {
  std::string name = "Java_";
  for (char c : className)
    name += c == '/' ? std::string("_") : c == '_' ? std::string("_1") : std::string(1, c);
  return name + "_" + method;
}

// Registers the library's natives with the host stand-in, found by their
// exported names as the JVM finds them in a loaded library.
void registerHostNatives(JNIEnv* env) {
  struct Native {
    const char* method;
    const char* signature;
  };
  const Native natives[] = {{"watchVideoComplete", "(ILjava/lang/String;)V"},
                            {"getContentDesignSize", "()[I"}};
  jclass host = env->FindClass(kHostClass);
  ASSERT_NE(host, nullptr) << kHostClass << " is not on the class path";
  for (const Native& native : natives) {
    const std::string symbol = exportedName(kHostClass, native.method);
    void* function = dlsym(RTLD_DEFAULT, symbol.c_str());
    ASSERT_NE(function, nullptr) << "the library exports no " << symbol;
    const JNINativeMethod method{const_cast<char*>(native.method), const_cast<char*>(native.signature),
                                 function};
    ASSERT_EQ(env->RegisterNatives(host, &method, 1), JNI_OK) << symbol;
  }
  env->DeleteLocalRef(host);
}

class JavaVmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* classPath = std::getenv("LAGOONA_JNI_CLASS_PATH");
    ASSERT_TRUE(classPath && *classPath) << "LAGOONA_JNI_CLASS_PATH names the compiled test classes";
    std::string classPathOption = std::string("-Djava.class.path=") + classPath;
    JavaVMOption options[] = {
        {classPathOption.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // Leaves SIGINT, SIGTERM and SIGQUIT to the test process.
        {const_cast<char*>("-Xrs"), nullptr},
    };
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_6;
    arguments.nOptions = sizeof options / sizeof options[0];
    arguments.options = options;
    arguments.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &arguments), JNI_OK) << "no Java VM";
    registerHostNatives(env);
  }

  void TearDown() override {
    // Waits for every thread attached to the VM: one left attached hangs here.
    if (vm) vm->DestroyJavaVM();
    vm = nullptr;
  }
};

}  // namespace

JavaVM* javaVM() { return vm; }

}  // namespace jni_test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new jni_test::JavaVmEnvironment);
  return RUN_ALL_TESTS();
}
