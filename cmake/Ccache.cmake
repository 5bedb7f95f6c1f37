# Compiles go through ccache when it is installed, set up so that a build in any folder hits what a
# build of the same sources in another folder stored: CI builds a fresh clone elsewhere right after the
# work tree's build, and a cache keyed on the folder would miss on every call.
#  - base_dir: absolute paths under the source root are made relative to the build folder, which sits at
#    the same place inside every clone;
#  - hash_dir off: the working directory (recorded in debug information only) does not enter the key;
#  - pch_defines and time_macros: the compiles that use the precompiled headers are cached too (without
#    them ccache refuses every such compile);
#  - pch_external_checksum: a unit's key holds the checksum file beside its precompiled header
#    (Precompiled.cmake), not the compiled header, which differs from compile to compile.
# The settings travel with the command (through env), so a developer's own ccache.conf changes nothing
# of it, and the cache itself stays wherever that configuration puts it.
# Debug information names the source root ".", so objects and precompiled headers are the same bytes
# whatever folder the clone is in (a precompiled header records the compile folder; without the map each
# clone's header differs, and so does every compile that includes it).
add_compile_options("-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.")

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(_selvane_ccache
    env
    "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}"
    CCACHE_NOHASHDIR=true
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    CCACHE_PCH_EXTSUM=true
    "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_selvane_ccache})
  set(CMAKE_C_COMPILER_LAUNCHER ${_selvane_ccache})
endif()
