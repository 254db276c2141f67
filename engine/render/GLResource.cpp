/*
 * Tracks the live GLResource objects in one list and passes each step of a context replacement to
 * them. Constructors add and destructors remove, in constant time, through the index each resource
 * stores. The hooks run while the list is being walked, so they must not create or destroy
 * resources.
 */
#include "render/GLResource.h"

#include <vector>

namespace reef {
namespace {

std::vector<GLResource*>& registry() {
  // Never destroyed: resources released during static destruction still leave it.
  static auto* resources = new std::vector<GLResource*>();
  return *resources;
}

uint64_t replacedContexts = 0;

}  // namespace

GLResource::GLResource(Order order) : order_(order) { GLResources::add(this); }

GLResource::~GLResource() { GLResources::remove(this); }

void GLResources::add(GLResource* resource) {
  resource->index_ = registry().size();
  registry().push_back(resource);
}

// The last entry fills the gap, so order is not kept: removing B from A, B, C leaves A, C with C
// at index 1. Removing the last entry just overwrites it with itself first.
void GLResources::remove(GLResource* resource) {
  std::vector<GLResource*>& resources = registry();
  GLResource* last = resources.back();
  resources[resource->index_] = last;
  last->index_ = resource->index_;
  resources.pop_back();
}

void GLResources::saveContents() {
  for (GLResource* resource : registry()) resource->saveContents();
}

void GLResources::discardSavedContents() {
  for (GLResource* resource : registry()) resource->discardSavedContents();
}

void GLResources::contextLost() {
  for (GLResource* resource : registry()) resource->forgetContext();
}

void GLResources::recreate() {
  // Recreating makes and frees no resources, so the registry stays as it is.
  const std::vector<GLResource*>& resources = registry();
  for (GLResource::Order order : {GLResource::Order::Textures, GLResource::Order::Dependents}) {
    for (GLResource* resource : resources) {
      if (resource->order_ == order) resource->recreate();
    }
  }
  ++replacedContexts;
}

size_t GLResources::count() { return registry().size(); }

uint64_t GLResources::contextsReplaced() { return replacedContexts; }

}  // namespace reef
