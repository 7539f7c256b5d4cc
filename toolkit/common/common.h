#pragma once

// The toolkit's common layer in one include, unit by unit.
#include "toolkit/base/config.h"
#include "toolkit/base/exception_handler.h"
#include "toolkit/common/font.h"
#include "toolkit/base/icon.h"
#include "toolkit/common/router.h"
#include "toolkit/common/smooth_scroll.h"
#include "toolkit/common/style_sheet.h"
#include "toolkit/common/translator.h"
#include "toolkit/base/color.h"
#include "toolkit/common/theme_listener.h"
#include "toolkit/common/auto_wrap.h"
