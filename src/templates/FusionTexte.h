#pragma once
// The merge of text templates: the tokens "#name#" of an e-mail, an HTML
// document, a phoning script or an SMS are replaced by the data of one
// contact, its company, the current appointment, a financial document and
// the user's own firm.

#include <QString>

// How the merged values are written. In an HTML text the values read from
// the database and from the screens are escaped (& < > "), so that a name
// holding markup shows as text; the merge's own inserts ("&nbsp;", "<br>",
// the link of #mailto#, the page break) and the user's signature, which is
// the user's own HTML, are not. A plain text (SMS, subject line) takes the
// values as they are.
enum class ModeTexte { Html, Brut };

// The merged text; the text given is not changed. NumContact below 0: no
// contact. NumSoc below 0: no company, unless the contact gives one.
// NumFinance 0 or below: the latest financial document of the company. Never
// fails towards the caller: a step that cannot be carried out is skipped.
// While the template editor is open, a template that needs a financial
// document the company has none of offers to create one and waits, letting
// the other windows run, until the financial-document editor is closed.
QString RemplacerChamps(const QString& texte, qint32 numSoc, qint32 numContact, qint32 numFinance, ModeTexte mode);
