/*
 * Builds an HTML page from a template stored in the database and writes it beside that database.
 * GenererMonitorScreen drives the work: it reads the template, gathers the identity from the
 * settings, has Remplir replace the markers and writes the file last. The invoiced total reaches
 * Remplir as a function, so its query runs only for a template that shows it. A failure at any
 * point before the write returns false without touching the file.
 */
#include "shell/PageDemarrage.h"

#include "core/BaseDonnees.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/ContexteEcrans.h"

#include <QLocale>

namespace PageDemarrage {

namespace {

const QString kMonCA = QStringLiteral("#MonCA#");

QString Html(const QString& valeur) { return valeur.toHtmlEscaped(); }

}  // namespace

// The name and first name come from the loaded parameters and the user from Principale; the other
// fields are read by setting name.
Identite Identite::DesParametres() {
  auto texte = [](const char* nom) { return Principale::Texte(QString::fromLatin1(nom)); };
  Identite i;
  i.monNom = Contexte::Parametres().monNom;
  i.monPrenom = Contexte::Parametres().monPrenom;
  i.utilisateur = Principale::Utilisateur();
  i.maSignature = texte("MaSignature");
  i.raisonSociale = texte("RaisonSociale");
  i.adresse1 = texte("Adresse1");
  i.adresse2 = texte("Adresse2");
  i.cp = texte("CP");
  i.ville = texte("Ville");
  i.monEmail = texte("MonEmail");
  i.siret = texte("Siret");
  i.naf = texte("Naf");
  i.telephone = texte("Telephone");
  i.fax = texte("Fax");
  i.detail = texte("Detail");
  i.rib = texte("Rib");
  return i;
}

std::optional<QString> Remplir(QString page, const Identite& i, const QDate& aujourdhui,
                               const std::function<std::optional<QString>()>& totalFactures) {
  // The user name stands in only when both names are empty; with a first name alone, "#monnom#"
  // becomes empty.
  const bool sansNom = i.monNom.isEmpty() && i.monPrenom.isEmpty();
  // The signature is escaped before its line breaks become <br>, otherwise the tags themselves
  // would be escaped and show as text.
  const std::pair<const char*, QString> remplacements[] = {
      {"#monnom#", Html(sansNom ? i.utilisateur : i.monNom)},
      {"#monprenom#", Html(i.monPrenom)},
      {"#masignature#", Html(i.maSignature).replace(QStringLiteral("\r\n"), QStringLiteral("<br>"))},
      {"#masociete#", Html(i.raisonSociale)},
      {"#monadresse1#", Html(i.adresse1)},
      {"#monadresse2#", Html(i.adresse2)},
      {"#moncp#", Html(i.cp)},
      {"#maville#", Html(i.ville)},
      {"#monemail#", Html(i.monEmail)},
      {"#monsiret#", Html(i.siret)},
      {"#monnaf#", Html(i.naf)},
      {"#montelephone#", Html(i.telephone)},
      {"#monfax#", Html(i.fax)},
      {"#Detail#", Html(i.detail)},
      {"#rib#", Html(i.rib)},
  };
  // These markers match case exactly, unlike "#datelong#" below, which is found in any case.
  for (const auto& [repere, valeur] : remplacements) page.replace(QLatin1String(repere), valeur);
  page.replace(QStringLiteral("#datelong#"), QLocale(QLocale::French).toString(aujourdhui, QStringLiteral("dd MMMM yyyy")),
               Qt::CaseInsensitive);
  if (page.contains(kMonCA)) {
    const std::optional<QString> total = totalFactures();
    if (!total) return std::nullopt;
    page.replace(kMonCA, Html(*total));
  }
  return page;
}

std::optional<QString> TotalFactures(Base& base, const QDateTime& maintenant) {
  const ValeurLue lue = base.Valeur(
      QStringLiteral("SELECT SUM(TotalTTC) FROM Finance WHERE TypeDocument = 'Facture' AND Etat <> 'Annulée' "
                     "AND DateCreation > ?"),
      {Horloge::TexteBase(maintenant.addDays(-365))});
  // A failed query gives nothing and so stops the page, whereas SUM over no rows succeeds with a
  // null value, handled below as zero.
  if (lue.Echec()) return std::nullopt;
  const QVariant somme = lue.valeur;
  QLocale francais(QLocale::French);
  // Without group separators and with the shortest decimals, 1234.5 gives "1234,5".
  francais.setNumberOptions(QLocale::OmitGroupSeparator);
  // No invoice in the period counts as nothing invoiced.
  return francais.toString(somme.isNull() ? 0.0 : somme.toDouble(), 'f', QLocale::FloatingPointShortest);
}

bool GenererMonitorScreen() {
  auto base = OuvrirBase();
  if (!base) return false;
  Enregistrements modeles = base->OuvrirEnregistrements(
      QStringLiteral("SELECT Contenu FROM Modeles WHERE NomModele = 'MonitorScreen'"));
  // The column is tested last, once an error and an empty result are ruled out, because it needs a
  // current row.
  if (modeles.Erreur().EstErreur() || modeles.EstFin() || modeles.EstNul(QStringLiteral("Contenu"))) {
    modeles.Fermer();
    return false;
  }
  // The text is taken out and the query closed before filling starts, since TotalFactures may then
  // run its own query on the same base.
  const QString modele = modeles.Texte(QStringLiteral("Contenu"));
  modeles.Fermer();
  // The lambda borrows base by reference; Remplir calls it before returning, while base is still
  // open.
  const std::optional<QString> page = Remplir(modele, Identite::DesParametres(), Horloge::Aujourdhui(),
                                              [&] { return TotalFactures(*base, Horloge::Maintenant()); });
  if (!page) return false;
  return Fichiers::EcrireFichier(Principale::Chemin + QStringLiteral("/MonitorScreen.html"), *page, 0);
}

}  // namespace PageDemarrage
