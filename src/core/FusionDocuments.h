#pragma once
// The template merges that screens of other folders use, provided by the
// template store when it registers: the hash-sign field merge of a plain
// text (values as they are) and of an HTML text (values escaped), and the
// field merge of a word-processor (RTF) document, each for a
// company, a contact (-1: none) and a financial document (0: the company's
// latest). Without a provider the text is left as it is.

#include <QString>
#include <functional>

class DocumentTx;

namespace FusionDocuments {

using Fusion = std::function<QString(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance)>;

void DefinirFusionTexte(Fusion fusion);
void DefinirFusionHtml(Fusion fusion);
void DefinirFusionRtf(Fusion fusion);

QString FusionnerTexte(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance);
QString FusionnerHtml(const QString& html, qint32 numSoc, qint32 numContact, qint32 numFinance);
QString FusionnerRtf(const QString& rtf, qint32 numSoc, qint32 numContact, qint32 numFinance);

// The fill of one named field of a word-processor document, in its main
// text and in every header and footer: each field whose data is the name
// (letter case ignored) becomes the value as plain text. Without a provider
// the document is left as it is.
using Variable = std::function<void(DocumentTx& document, const QString& nom, const QString& valeur)>;
void DefinirRemplissageVariable(Variable variable);
void DefinirVariable(DocumentTx& document, const QString& nom, const QString& valeur);

}  // namespace FusionDocuments
