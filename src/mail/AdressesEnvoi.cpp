/*
 * Reads recipient and sender texts into mailboxes. Lire hands a list to the MIME parser and a
 * single address to UneBoite, and both results go through Valides, so one bad address refuses the
 * whole text. BoiteExpediteur only splits its text and checks nothing.
 */
#include "mail/AdressesEnvoi.h"

namespace AdressesEnvoi {

using Courrier::Boite;

// "<", ">", "," and ";" are refused because they delimit addresses in the texts read here.
bool AdresseValide(const QString& adresse) {
  if (adresse.isEmpty() || !adresse.contains(u'@')) return false;
  for (const QChar c : adresse)
    if (c.isSpace() || c == u'<' || c == u'>' || c == u',' || c == u';' || c.unicode() < 0x20) return false;
  return true;
}

namespace {

// An empty list is refused too, so a result holds at least one address.
std::optional<QList<Boite>> Valides(const QList<Boite>& boites) {
  if (boites.isEmpty()) return std::nullopt;
  for (const Boite& b : boites)
    if (!AdresseValide(b.adresse)) return std::nullopt;
  return boites;
}

// One address: "Nom <adresse>", or a bare address named by nomNu.
std::optional<QList<Boite>> UneBoite(const QString& texte, bool nommerAdresseNue) {
  const qsizetype chevron = texte.indexOf(u'<');
  if (chevron >= 1) {
    const qsizetype fin = texte.indexOf(u'>', chevron + 1);
    if (fin < 0) return Valides(Courrier::AnalyserListe(texte));
    // Only the address is trimmed: the name keeps its blanks, and what follows ">" is dropped.
    return Valides({{texte.left(chevron), texte.mid(chevron + 1, fin - chevron - 1).trimmed()}});
  }
  // "<" first, or a "<" with no ">": the MIME parser's reading.
  if (chevron == 0) return Valides(Courrier::AnalyserListe(texte));
  const QString adresse = texte.trimmed();
  // Without an "@" the name would be the whole text, but Valides then refuses the address.
  const QString nom = nommerAdresseNue ? texte.left(texte.indexOf(u'@')) : QString();
  return Valides({{nom, adresse}});
}

std::optional<QList<Boite>> Lire(QString texte, bool nommerAdresseNue) {
  // With one separator left, a single search tells a list from a lone address.
  texte.replace(u';', u',');
  // A comma as the very first character does not make a list.
  if (texte.indexOf(u',') < 1) return UneBoite(texte, nommerAdresseNue);
  return Valides(Courrier::AnalyserListe(texte));
}

}  // namespace

std::optional<QList<Boite>> BoitesA(const QString& destinataires) { return Lire(destinataires, true); }

std::optional<QList<Boite>> BoitesCopie(const QString& copies) { return Lire(copies, false); }

Boite BoiteExpediteur(const QString& expediteur) {
  const qsizetype chevron = expediteur.indexOf(u'<');
  if (chevron < 0) return {QString(), expediteur.trimmed()};
  const qsizetype fin = expediteur.indexOf(u'>', chevron + 1);
  // Without a ">" the address runs to the end of the text.
  const QString adresse = fin < 0 ? expediteur.mid(chevron + 1) : expediteur.mid(chevron + 1, fin - chevron - 1);
  return {expediteur.left(chevron).trimmed(), adresse.trimmed()};
}

}  // namespace AdressesEnvoi
