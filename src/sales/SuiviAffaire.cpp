/*
 * Cleans event texts for display, words the done mark and the live preview, and hands the writing
 * and deleting of events to JournalEvenements. NumeroNoeud turns a node's key into an event
 * number; its 0 for "no event" is refused by MarquerRealise before the journal is reached. No
 * state is kept between calls.
 */
#include "sales/SuiviAffaire.h"

#include "core/Horloge.h"
#include "core/JournalEvenements.h"
#include "core/Principale.h"
#include "core/ServicesDossiers.h"
#include "core/TraitementChaines.h"

namespace SuiviAffaire {

namespace {

void CouperAvant(QString& texte, QStringView marque) {
  const qsizetype position = texte.indexOf(marque);
  if (position >= 0) texte.truncate(position);
}

}  // namespace

QString NettoyerTexteSuivi(const QString& texte) {
  static const QString kFinLigne = QStringLiteral("\r\n");
  QString t = texte;
  const qsizetype sujet = t.indexOf(u"Sujet :");
  if (sujet >= 0) {
    t = t.mid(sujet);
    const qsizetype finSujet = t.indexOf(kFinLigne);
    if (finSujet >= 0) t = t.mid(finSujet + 2);
    // Cut only inside a mail: a typed note without "Sujet :" keeps its lines beginning with ">".
    CouperAvant(t, u"\r\n>");
  }
  CouperAvant(t, u"De :");
  CouperAvant(t, u"[cid");
  CouperAvant(t, u"cid:");
  CouperAvant(t, u"(OTL");
  // Each pass replaces pairs from left to right without rereading its result, hence the
  // repetition: nine breaks become five, then three, then two.
  for (int passe = 0; passe < 3; ++passe) t.replace(QStringLiteral("\r\n\r\n"), kFinLigne);
  t.remove(u'_');
  return t;
}

QString LigneRealise(const QString& login, const QDate& jour) {
  return QStringLiteral("Tâche exécutée par ") + login + QStringLiteral(" le ") +
         jour.toString(QStringLiteral("dd/MM/yyyy"));
}

bool MarquerRealise(Base& base, qint64 numEvenement) {
  if (numEvenement <= 0) return false;
  return JournalEvenements::AjouterLigne(base, numEvenement, LigneRealise(Principale::Utilisateur(), Horloge::Aujourdhui()));
}

qint64 NumeroNoeud(const QString& cle) {
  if (cle.isEmpty()) return 0;
  return qint64(TraitementChaines::NombreEnTete(QStringView(cle).mid(1)));
}

Apercu ApercuSaisie(const QString& texte, const QString& login) {
  Apercu apercu;
  if (texte.size() < 2) return apercu;
  apercu.texte = JournalEvenements::InterpreterDate(texte) + u' ' + JournalEvenements::InterpreterHeure(texte) + u' ' +
                 TypeDEvenement(texte) + QStringLiteral(" [") + login + u']';
  // Two characters give 200 (light grey), nine give 25, ten give 0; the test on the length keeps
  // longer texts from a negative component.
  const int gris = texte.size() <= 10 ? int(10 - texte.size()) * 25 : 0;
  apercu.couleur = QColor(gris, gris, gris);
  return apercu;
}

void SupprimerEvenement(qint64 numEvenement, qint64 numSoc) {
  (void)JournalEvenements::SupprimerEvenement(int(numEvenement), int(numSoc), QString(), QString());
}

void AjouterSaisie(const QString& texte, qint64 numSoc) { JournalEvenements::AjouterEvenement(texte, int(numSoc), QString()); }

}  // namespace SuiviAffaire
