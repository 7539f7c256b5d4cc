#pragma once

// The service package: the operations that database requests name.
#include "service_base.h"
#include "task_service.h"
