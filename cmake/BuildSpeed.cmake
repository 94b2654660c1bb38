# Build time. Most of a build goes on reading the Qt and GoogleTest headers
# again for every source and on linking the many test programs.

# lld links in about half the time of the default linker, which counts over
# the many test programs; scripts/install-deps.sh installs it.
option(GEARSUITE_FAST_LINKER "Link with lld when the compiler can use it" ON)
if(GEARSUITE_FAST_LINKER)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld GEARSUITE_HAVE_LLD)
  if(GEARSUITE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

