// The Java class of the host activity and the JNI names of the native methods
// it declares. Both are a build setting of the host app (Classes/Platform/HostClass.cmake,
// cache variable LAGOONA_HOST_CLASS); these defaults hold when nothing is set.
#pragma once

#ifndef LAGOONA_HOST_CLASS
#define LAGOONA_HOST_CLASS "com/lagoona/game/HostActivity"
#endif
#ifndef LAGOONA_HOST_JNI_PREFIX
#define LAGOONA_HOST_JNI_PREFIX Java_com_lagoona_game_HostActivity
#endif

// LAGOONA_HOST_NATIVE(watchVideoComplete) is Java_<mangled class>_watchVideoComplete.
#define LAGOONA_HOST_JNI_JOIN(prefix, name) prefix##_##name
#define LAGOONA_HOST_JNI_EXPAND(prefix, name) LAGOONA_HOST_JNI_JOIN(prefix, name)
#define LAGOONA_HOST_NATIVE(name) LAGOONA_HOST_JNI_EXPAND(LAGOONA_HOST_JNI_PREFIX, name)
