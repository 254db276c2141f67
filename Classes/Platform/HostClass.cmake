# The Java class of the host activity, a build setting of the host app, and
# the JNI name prefix of the native methods it declares.
# Sets LAGOONA_HOST_CLASS (cache), LAGOONA_HOST_PACKAGE, LAGOONA_HOST_CLASS_SIMPLE_NAME,
# LAGOONA_HOST_JNI_PREFIX and LAGOONA_HOST_DEFINITIONS (compile definitions).
set(LAGOONA_HOST_CLASS "com/lagoona/game/HostActivity" CACHE STRING
    "Java class of the host activity, package parts separated by '/'")
if(NOT LAGOONA_HOST_CLASS MATCHES "^([A-Za-z_][A-Za-z0-9_]*/)*[A-Za-z_][A-Za-z0-9_]*$")
  message(FATAL_ERROR "LAGOONA_HOST_CLASS '${LAGOONA_HOST_CLASS}' is not a top-level Java class like com/example/Host")
endif()

string(FIND "${LAGOONA_HOST_CLASS}" "/" _host_slash REVERSE)
if(_host_slash LESS 0)
  set(LAGOONA_HOST_PACKAGE "")
  set(LAGOONA_HOST_CLASS_SIMPLE_NAME "${LAGOONA_HOST_CLASS}")
else()
  string(SUBSTRING "${LAGOONA_HOST_CLASS}" 0 ${_host_slash} _host_package_path)
  string(REPLACE "/" "." LAGOONA_HOST_PACKAGE "${_host_package_path}")
  math(EXPR _host_name_start "${_host_slash} + 1")
  string(SUBSTRING "${LAGOONA_HOST_CLASS}" ${_host_name_start} -1 LAGOONA_HOST_CLASS_SIMPLE_NAME)
endif()

# The JNI naming rule: '_' becomes "_1" and '/' '_'.
string(REPLACE "_" "_1" _host_mangled "${LAGOONA_HOST_CLASS}")
string(REPLACE "/" "_" _host_mangled "${_host_mangled}")
set(LAGOONA_HOST_JNI_PREFIX "Java_${_host_mangled}")

set(LAGOONA_HOST_DEFINITIONS
    "LAGOONA_HOST_CLASS=\"${LAGOONA_HOST_CLASS}\""
    "LAGOONA_HOST_JNI_PREFIX=${LAGOONA_HOST_JNI_PREFIX}")
