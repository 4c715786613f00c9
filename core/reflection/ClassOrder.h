#pragma once

#include <cstdint>
#include <initializer_list>

class ClassDescriptor;

// A class an area has built: its name, the class it derives from (null only for
// the root class) and its descriptor.
struct ClassProvider {
  const char* name;
  const char* parent;
  ClassDescriptor& (*descriptor)();
};

struct ClassProviderList {
  const ClassProvider* providers;
  uint32_t count;
};

// The classes of the core layer.
ClassProviderList CoreClassProviders();

// Registers with MetaMgr every class of the lists, list by list and row by row.
// Each area lists its own classes parents first; the program composes the areas
// in one place (game/GameClasses.cpp), so that order is the program's one
// registration order. A class whose parent is not registered before it is
// refused with a log line. Returns the number registered; registering again
// changes nothing.
uint32_t RegisterClassesInOrder(std::initializer_list<ClassProviderList> lists);
