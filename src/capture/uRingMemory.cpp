/*
 * Defines the global ring memory pointer, which starts as null.
 */
#include "capture/uRingMemory.h"

CRingMemory* gRingMemory = nullptr;
