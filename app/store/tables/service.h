#pragma once

// The service package: the operations that store requests name.
#include "service_base.h"
#include "task_service.h"
