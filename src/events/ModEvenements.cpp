/*
 * Reduces an event or mail text to one display line by cutting at known marks: first the tail from
 * an origin tag on, then what precedes the quoted message, then leading attachment references.
 */
#include "events/ModEvenements.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Dates.h"
#include "core/Fenetres.h"
#include "core/Horloge.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "events/ConventionsEvenements.h"


QString NettoyerDetail(const QString& texte) {
  using namespace Evenements;
  QString resultat = texte;
  auto couperAvant = [&](const QString& marque) {
    const qsizetype position = resultat.indexOf(marque);
    if (position >= 0) resultat.truncate(position);
  };
  auto garderApres = [&](const QString& marque) {
    const qsizetype position = resultat.indexOf(marque);
    if (position >= 0) resultat = resultat.mid(position + marque.size());
  };
  // The tail goes before the headers are looked for, so a header behind an origin tag no longer
  // counts.
  couperAvant(kOrigineGoogle);
  couperAvant(kOrigineOutlook);
  couperAvant(kOrigineBrennix);
  garderApres(kEcrit);
  garderApres(kRappel);
  resultat.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  couperAvant(kLienOutlook);
  couperAvant(kImageMail);
  // Attachment references at the start: the reference, its file name and
  // the extension with the blank after it go.
  for (int i = 0; i < 5; ++i) {
    const qsizetype position = resultat.indexOf(kPieceJointe);
    // Only a reference within the first nine characters counts as leading; up to five are removed.
    if (position < 0 || position > 8) continue;
    resultat = resultat.mid(position);
    const qsizetype point = resultat.indexOf(u'.');
    // Five characters cover the dot, a three-letter extension and the blank, as in ".pdf ".
    resultat = point >= 0 ? resultat.mid(point + 5) : resultat.mid(4);
  }
  resultat = resultat.trimmed();
  resultat.replace(u';', u',');
  return resultat;
}
