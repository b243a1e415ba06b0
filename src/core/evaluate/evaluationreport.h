#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>

#include "evaluation.h"

namespace lingbo
{

// The evaluation as text for reading, figures rounded; "-" where nothing weighs.
QString evaluationReport(const Evaluation &ev);

// The evaluation for programs, figures unrounded; null where nothing weighs.
QJsonObject evaluationJson(const Evaluation &ev);

// One figure of both tables as the evaluation's table shows it, rounded as the report
// rounds it. The difference is the challenger's figure minus the champion's, in
// percentage points for rates, empty for the table format; "-" where nothing weighs.
struct EvaluationRow {
    QString figure; // 单字, 常用字收录, 平均码长（全码） …
    QString champion;
    QString challenger;
    QString difference;
    double championValue = 0; // for sorting; NaN where nothing weighs
    double challengerValue = 0;
    double differenceValue = 0;
};
QVector<EvaluationRow> evaluationRows(const Evaluation &champion, const Evaluation &challenger);

} // namespace lingbo
