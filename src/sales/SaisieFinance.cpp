/*
 * Supplies the lists a financial document is filled from and applies what each choice changes in
 * the document. HistoriqueArticles builds items of text followed by an amount, LireArticle takes
 * such an item apart, and ChoisirArticle puts the result on a line. The functions that change the
 * document work on the caller's EtatFinance, by field name, and save nothing themselves. Picking a
 * payment mode can fill in the paid amount, and then goes through MontantRegleChange so that date
 * and state follow. Searches and contacts are read from the database.
 */
#include "sales/SaisieFinance.h"

#include "core/Ansi.h"
#include "core/Horloge.h"
#include "core/Montants.h"
#include "sales/MontantExact.h"

#include <QFile>
#include <QSet>

namespace SaisieFinance {

namespace {

// The width an article is padded or cut to in an item; its amount is appended right after. It must
// stay above kLongueurLue, so that LireArticle finds the amount beyond the text it takes.
constexpr int kLargeurArticle = 60;
constexpr int kLongueurLue = 50;

QString Nombre(double valeur) {
  QString texte = QString::number(valeur, 'g', 15);
  if (valeur >= 0) texte.prepend(u' ');
  return texte;
}

}  // namespace

// The file wins as soon as it exists: if it cannot be opened the list is empty and the documents
// are not consulted.
QStringList HistoriqueArticles(Base& base, const QString& dossierBase, const QDateTime& maintenant) {
  QStringList items;
  QFile fichier(dossierBase + QStringLiteral("/PJ/listeArticles.txt"));
  if (fichier.exists()) {
    if (!fichier.open(QIODevice::ReadOnly)) return items;
    QString texte = Ansi::Decoder(fichier.readAll());
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QString ligne : texte.split(u'\n')) {
      if (ligne.isEmpty() && texte.endsWith(u'\n')) continue;
      // The semicolon becomes 60 blanks, which pushes what follows past the part read as the
      // article: "Conseil;80" comes back from LireArticle as "Conseil" and 80.
      items << ligne.replace(u';', QString(kLargeurArticle, u' '));
    }
    if (!items.isEmpty() && items.last().isEmpty()) items.removeLast();
    return items;
  }
  QStringList parties;
  for (int i = 1; i <= 5; ++i)
    // Compared exactly, so that "Conseil" and "conseil" stay two articles.
    parties << QStringLiteral("SELECT Article%1 COLLATE BINARY AS a, Montant%1 AS m FROM Finance WHERE DateCreation > ?").arg(i);
  const QString limite = Horloge::TexteBase(maintenant.addDays(-100));
  QVariantList parametres;
  // One value for the placeholder of each of the five SELECTs joined by UNION; the two loops must
  // keep the same count.
  for (int i = 0; i < 5; ++i) parametres << limite;
  Enregistrements paires = base.OuvrirEnregistrements(
      parties.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY a COLLATE NOCASE, m"), parametres);
  // Rows arrive by article, then by amount, so the first row met for an article holds its smallest
  // amount and the later ones are skipped. SQLite sorts Null first, so an article that has a Null
  // amount is listed without one.
  QSet<QString> vus;
  for (; !paires.EstFin(); paires.Suivant()) {
    const QString article = paires.Texte(QStringLiteral("a"));
    // Lines without an article give nothing to pick.
    if (article.trimmed().isEmpty() || vus.contains(article)) continue;
    vus.insert(article);
    QString item = article.leftJustified(kLargeurArticle, u' ', true);
    if (!paires.EstNul(QStringLiteral("m"))) item += Nombre(paires.Reel(QStringLiteral("m")));
    items << item;
  }
  paires.Fermer();
  return items;
}

// Removing the blanks drops both the padding and the blank Nombre puts before the amount. If what
// remains is not entirely a number, montant stays unset, which ChoisirArticle takes as "leave the
// price alone".
Article LireArticle(const QString& item) {
  Article article{item.left(kLongueurLue).trimmed(), std::nullopt};
  QString reste = item.mid(kLongueurLue - 1);
  reste.remove(u' ');
  bool ok = false;
  const double montant = reste.toDouble(&ok);
  if (ok) article.montant = montant;
  return article;
}

// Each item is cut to the length of the typed text before comparing. An empty text therefore
// matches the first item.
std::optional<int> PositionArticle(const QStringList& items, const QString& texte) {
  for (int i = 0; i < items.size(); ++i)
    if (items.at(i).left(texte.size()).compare(texte, Qt::CaseInsensitive) == 0) return i;
  return std::nullopt;
}

std::optional<QList<SocieteTrouvee>> RechercherSocietes(Base& base, const QString& texte) {
  // Nullopt says that no search was made; an empty list says that one was made and found nothing.
  if (texte.isEmpty() || texte.size() >= 15) return std::nullopt;
  QList<SocieteTrouvee> societes;
  // A comparison of the start, not a pattern: quotes and wildcards in the
  // typed text are letters like the others.
  Enregistrements lignes = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, RaisonSociale FROM Societes WHERE lower(substr(RaisonSociale, 1, ?)) = lower(?) "
                     "ORDER BY Num"),
      {texte.size(), texte});
  for (; !lignes.EstFin(); lignes.Suivant())
    societes.append({lignes.Texte(QStringLiteral("RaisonSociale")), lignes.Entier(QStringLiteral("Num"))});
  lignes.Fermer();
  return societes;
}

// An unknown number gives an empty text. For a known company the line breaks are kept even when an
// address line is empty.
QString DetailSociete(Base& base, qint64 num) {
  Enregistrements ligne = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Adresse1, Adresse2, CP, Ville FROM Societes WHERE Num = ?"), {num});
  if (ligne.EstFin()) return QString();
  return ligne.Texte(QStringLiteral("Adresse1")) + QStringLiteral("\r\n") + ligne.Texte(QStringLiteral("Adresse2")) +
         QStringLiteral("\r\n") + ligne.Texte(QStringLiteral("CP")) + u' ' + ligne.Texte(QStringLiteral("Ville"));
}

void ChoisirArticle(EtatFinance& etat, int ligne, const Article& article, const QString& tauxTva) {
  const QString n = QString::number(ligne);
  etat.Definir(u"Article" + n, article.texte);
  // An item without a readable amount leaves the price to the computation.
  if (article.montant) etat.Definir(u"Montant" + n, QString::number(*article.montant, 'g', 15).replace(u'.', u','));
  // A rate already on the line is kept; only an empty one takes the default.
  if (etat.EstVide(u"TVA" + n)) etat.Definir(u"TVA" + n, tauxTva);
}

void ChoisirTypeDocument(EtatFinance& etat, const QString& type) {
  etat.Definir(QStringLiteral("TypeDocument"), type);
  // The first four letters decide, so "Facture pro format" counts as an invoice too.
  const bool facture = type.left(4) == u"Fact";
  etat.Definir(QStringLiteral("Etat"), facture && etat.EstVide(QStringLiteral("Etat")) ? QStringLiteral("Non réglé") : QString());
  // Conditions already filled in are kept. An invoice is served first, which makes the next test
  // fail for it; "Avoir" matches neither and gets no default.
  if (etat.EstVide(QStringLiteral("Conditions")) && facture) etat.Definir(QStringLiteral("Conditions"), QStringLiteral("A réception"));
  if (etat.EstVide(QStringLiteral("Conditions")) &&
      (type == u"Devis" || type.startsWith(u"Bon ") || type.startsWith(u"Prop")))
    etat.Definir(QStringLiteral("Conditions"), QStringLiteral("A la commande"));
}

void ChoisirModeReglement(EtatFinance& etat, const QString& mode, const QDate& aujourdhui) {
  etat.Definir(QStringLiteral("ModeReglement"), mode);
  // Only a paid amount that reads as 0 is replaced by the total, so a part payment already entered
  // survives a change of mode.
  if (Montants::ValeurArrondie(etat.Texte(QStringLiteral("MontantRegle"))) == 0) {
    etat.Definir(QStringLiteral("MontantRegle"), etat.Texte(QStringLiteral("TotalTTC")));
    MontantRegleChange(etat, aujourdhui);
  }
}

// Each line is rounded, halves to even, before the sum and not after it. Lines adding up to 200
// with 12,5 typed give 2500 / 100, written "25".
void RemiseDuPourcentage(EtatFinance& etat, int decimales) {
  MontantExact somme;
  for (int i = 1; i <= 9; ++i)
    somme = somme + MontantExact::Lire(etat.Texte(QStringLiteral("TTC%1").arg(i))).ArrondiPair(decimales);
  // The percentage as typed: 12,5 % is not 12 % without decimals.
  bool ok = false;
  const MontantExact remise = MontantExact::Diviser(
      somme * MontantExact::Lire(etat.Texte(QStringLiteral("Pourcentage"))), MontantExact::DepuisEntier(100), &ok);
  etat.Definir(QStringLiteral("Remise"), remise.Texte());
}

void MontantRegleChange(EtatFinance& etat, const QDate& aujourdhui) {
  const double paye = Montants::ValeurArrondie(etat.Texte(QStringLiteral("MontantRegle")));
  // A payment date already present is kept, even when the amount changes again.
  if (paye != 0 && etat.EstVide(QStringLiteral("DateReglement")))
    etat.Definir(QStringLiteral("DateReglement"), aujourdhui.toString(QStringLiteral("dd/MM/yyyy")));
  const double total = Montants::ValeurArrondie(etat.Texte(QStringLiteral("TotalTTC")));
  // Full payment is tested first: 100 of 100 is "Réglé", 80 of 100 "Réglé partiellement". With
  // nothing paid on a positive total, neither branch applies and the state stays as it was.
  if (paye >= total) etat.Definir(QStringLiteral("Etat"), QStringLiteral("Réglé"));
  else if (paye > 0) etat.Definir(QStringLiteral("Etat"), QStringLiteral("Réglé partiellement"));
}

Destinataires ContactsDuDocument(Base& base, qint64 numSoc) {
  Destinataires d;
  if (numSoc <= 0) return d;
  Enregistrements contacts = base.OuvrirEnregistrements(
      QStringLiteral("SELECT Num, Email FROM Contacts WHERE NumSoc = ? AND coalesce(Email, '') <> '' ORDER BY Num"), {numSoc});
  for (; !contacts.EstFin(); contacts.Suivant()) {
    d.adresses << contacts.Texte(QStringLiteral("Email"));
    // Addresses have no limit, numbers stop at kContactsNumerotes. Both grow in the same pass, so
    // the number at a given position belongs to the address at that position.
    if (d.numeros.size() < kContactsNumerotes) d.numeros << contacts.Entier(QStringLiteral("Num"));
  }
  contacts.Fermer();
  return d;
}

}  // namespace SaisieFinance
