#pragma once

#include <QJsonObject>
#include <QString>

#include "analysis/evaluation.h"

namespace lingbo
{

// The evaluation as text for reading, figures rounded; "-" where nothing weighs.
QString evaluationReport(const Evaluation &ev);

// The evaluation for programs, figures unrounded; null where nothing weighs.
QJsonObject evaluationJson(const Evaluation &ev);

} // namespace lingbo
