#pragma once
// The template merges that screens of other folders use, provided by the
// template store when it registers: the hash-sign field merge of an HTML
// text and the field merge of a word-processor (RTF) document, each for a
// company, a contact (-1: none) and a financial document (0: the company's
// latest). Without a provider the text is left as it is.

#include <QString>
#include <functional>

namespace FusionDocuments {

using Fusion = std::function<QString(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance)>;

void DefinirFusionHtml(Fusion fusion);
void DefinirFusionRtf(Fusion fusion);

QString FusionnerHtml(const QString& html, qint32 numSoc, qint32 numContact, qint32 numFinance);
QString FusionnerRtf(const QString& rtf, qint32 numSoc, qint32 numContact, qint32 numFinance);

}  // namespace FusionDocuments
