// Guardrail fixture: Foundation including the layer after it and a Qt module header.
#pragma once
#include "QuendralCore/AppIdentity.h"
#include <QtCore/qstring.h>
#include <string>
