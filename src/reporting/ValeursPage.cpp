/*
 * Turns database values into the text of a page and loads results into rows found by column name.
 * A value passes through TexteValeur, which sends texts shaped like stored dates to a fast
 * converter; that one falls back on Formats::TexteDateJet as soon as a character or a range does
 * not fit. Html escapes the outcome, so escaping comes last and once.
 */
#include "reporting/ValeursPage.h"

#include "core/Base.h"
#include "core/Fenetres.h"
#include "core/Formats.h"
#include "core/Horloge.h"
#include "core/PageImprimee.h"
#include "core/Principale.h"
#include "core/Traduction.h"

#include <QWidget>

namespace {

// Gives -1 at the first character that is not a digit, a value the range checks of the caller then
// reject. The positions must lie within the text.
int Chiffres(const QString& texte, qsizetype debut, qsizetype nombre) {
  int valeur = 0;
  for (qsizetype i = debut; i < debut + nombre; ++i) {
    const char16_t c = texte.at(i).unicode();
    if (c < u'0' || c > u'9') return -1;
    valeur = valeur * 10 + (c - u'0');
  }
  return valeur;
}

// Formats::TexteDateJet without its pattern and calendar: a page of many
// rows converts a date in each of them. The same text for every stored date
// of the common form; anything else goes to TexteDateJet.
QString TexteDateStockee(const QString& texte) {
  // TexteValeur lets in only 10 or 19 characters with a dash at position 4, so the fixed positions
  // read below exist.
  const bool avecHeure = texte.size() == 19;
  if (texte.at(7) != u'-' || (avecHeure && (texte.at(10) != u' ' || texte.at(13) != u':' || texte.at(16) != u':')))
    return Formats::TexteDateJet(texte);
  const int annee = Chiffres(texte, 0, 4);
  const int mois = Chiffres(texte, 5, 2);
  const int jour = Chiffres(texte, 8, 2);
  const int heure = avecHeure ? Chiffres(texte, 11, 2) : 0;
  const int minute = avecHeure ? Chiffres(texte, 14, 2) : 0;
  const int seconde = avecHeure ? Chiffres(texte, 17, 2) : 0;
  if (annee < 1900 || !QDate::isValid(annee, mois, jour) || !QTime::isValid(heure, minute, seconde) ||
      (annee == 1899 && mois == 12 && jour == 30))
    return Formats::TexteDateJet(texte);
  // The time is kept only if one of its parts is not zero. The buffer starts uninitialized: the
  // copies and the two slashes must fill all 10 or 19 characters.
  QString sortie(avecHeure && (heure | minute | seconde) ? 19 : 10, Qt::Uninitialized);
  QChar* d = sortie.data();
  const auto copier = [&](qsizetype depuis, qsizetype nombre, qsizetype vers) {
    for (qsizetype i = 0; i < nombre; ++i) d[vers + i] = texte.at(depuis + i);
  };
  copier(8, 2, 0);
  d[2] = u'/';
  copier(5, 2, 3);
  d[5] = u'/';
  copier(0, 4, 6);
  // Copies the blank together with the time, positions 10 to 18, which are the same in both forms.
  if (sortie.size() == 19) copier(10, 9, 10);
  return sortie;
}

}  // namespace

QString TexteValeur(const QVariant& valeur) {
  switch (valeur.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      return QString();
    case QMetaType::Double:
      return Formats::NombreGeneral(valeur.toDouble());
    case QMetaType::QByteArray:
      return QString();
    case QMetaType::QString: {
      const QString texte = valeur.toString();
      // Only a text of a stored date's shape is read as one.
      if ((texte.size() == 10 || texte.size() == 19) && texte.at(4) == u'-') return TexteDateStockee(texte);
      return texte;
    }
    default:
      return valeur.toString();
  }
}

QString Libelle(const QString& texte) {
  qsizetype debut = 0;
  while (debut < texte.size() && texte.at(debut) == u' ') ++debut;
  qsizetype fin = texte.size();
  while (fin > debut && texte.at(fin - 1) == u' ') --fin;
  // The whole label, blanks included, goes to Traduire. For "Tél: " debut is 0 and fin is 4, so
  // the one blank at the end is put back.
  return texte.left(debut) + Traduire(texte) + texte.mid(fin);
}

QString Rangee::Html(const QString& nom) const { return PageImprimee::Echapper(Texte(nom)); }

Rangees LireRangees(Enregistrements& resultat) {
  Rangees rangees;
  QStringList noms;
  for (int i = 0; i < resultat.NombreChamps(); ++i) noms << resultat.NomChamp(i);
  for (; !resultat.EstFin(); resultat.Suivant()) {
    Rangee rangee;
    // If two columns have the same name apart from case, the later one replaces the earlier in the
    // row.
    for (int i = 0; i < noms.size(); ++i) rangee.Definir(noms.at(i), resultat.Champ(i));
    rangees << rangee;
  }
  resultat.Fermer();
  return rangees;
}

ContextePage ContextePage::Courant() {
  // The cast gives null for a missing frame as well as for one that is not a widget; both, like an
  // empty title, lead to the fixed caption.
  const auto* principale = dynamic_cast<const QWidget*>(Fenetres::Cadre());
  QString legende = principale ? principale->windowTitle() : QString();
  if (legende.isEmpty()) legende = QStringLiteral("Brennix");
  return {Horloge::Aujourdhui(), Principale::Utilisateur(), legende};
}
