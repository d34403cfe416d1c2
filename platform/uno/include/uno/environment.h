// The environment a component library says it was built for. Components hand back its
// name from component_getImplementationEnvironment; the environment object itself is
// opaque and may be left null.
#pragma once

#include "sal/types.h"

struct _uno_Environment;
typedef struct _uno_Environment uno_Environment;

// The only environment name the loader accepts, on every platform.
#define CPPU_CURRENT_LANGUAGE_BINDING_NAME "msci"

// The three entry points of a component library.
typedef void(SAL_CALL* component_getImplementationEnvironmentFunc)(const sal_Char** ppEnvTypeName,
                                                                    uno_Environment** ppEnv);
typedef sal_Bool(SAL_CALL* component_writeInfoFunc)(void* pServiceManager, void* pRegistryKey);
typedef void*(SAL_CALL* component_getFactoryFunc)(const sal_Char* pImplName, void* pServiceManager,
                                                  void* pRegistryKey);
