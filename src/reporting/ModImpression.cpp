#include "reporting/ModImpression.h"

#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Droits.h"
#include "core/Fichiers.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/Principale.h"
#include "core/Traduction.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <QFile>
#include <QSaveFile>

namespace {

QString Cellule(const QVariant& valeur) { return valeur.isNull() ? QString() : valeur.toString().toHtmlEscaped(); }

// For a user of a service, the companies table of the query becomes the
// companies of the owners the user may see; the owners go in as one bound
// list. Nothing changes for a user without service or a query on another
// table.
QString Restreindre(Base& base, const QString& requete, QVariantList& parametres) {
  static const QRegularExpression kTable(QStringLiteral("\\bfrom\\s+societes\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch trouve = kTable.match(requete);
  if (Principale::MonService().isEmpty() || !trouve.hasMatch()) return requete;
  QJsonArray visibles;
  for (Enregistrements e = base.OuvrirEnregistrements(
           QStringLiteral("SELECT DISTINCT IFNULL(Proprietaire, '') AS P FROM Societes"));
       !e.EstFin(); e.Suivant()) {
    const QString proprietaire = e.Texte(QStringLiteral("P"));
    if (DroitModifSociete(proprietaire)) visibles.append(proprietaire);
  }
  parametres << QString::fromUtf8(QJsonDocument(visibles).toJson(QJsonDocument::Compact));
  QString restreinte = requete;
  return restreinte.replace(trouve.capturedStart(), trouve.capturedLength(),
                            QStringLiteral("FROM (SELECT * FROM Societes WHERE IFNULL(Proprietaire, '') IN "
                                           "(SELECT value FROM json_each(?))) AS Societes"));
}

}  // namespace

QString ImprimerResultat(const QString& titre, const QString& requete) {
  std::shared_ptr<Base> base = OuvrirBase();
  if (!base) {
    AfficherMessage(QStringLiteral("La base de données n'est pas accessible : impression impossible."), 0);
    return QString();
  }
  QVariantList parametres;
  const QString restreinte = Restreindre(*base, requete, parametres);
  Enregistrements lignes = base->OuvrirEnregistrements(restreinte, parametres);
  if (lignes.Erreur().EstErreur()) {
    AfficherMessage(QStringLiteral("Le résultat ne peut pas être imprimé : ") + lignes.Erreur().description, 0);
    return QString();
  }
  const QString entete = Traduire(titre).toHtmlEscaped();
  QString page = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n"
                                "<style>body{font-family:Arial,sans-serif;font-size:10pt}"
                                "table{border-collapse:collapse}th,td{border:1px solid #999;padding:2px 6px}"
                                "th{background:#ddd}</style></head>\n<body><h2>%1</h2>\n<table>\n<tr>")
                     .arg(entete);
  for (int i = 0; i < lignes.NombreChamps(); ++i) page += QStringLiteral("<th>%1</th>").arg(lignes.NomChamp(i).toHtmlEscaped());
  page += QStringLiteral("</tr>\n");
  for (; !lignes.EstFin(); lignes.Suivant()) {
    page += QStringLiteral("<tr>");
    for (int i = 0; i < lignes.NombreChamps(); ++i) page += QStringLiteral("<td>%1</td>").arg(Cellule(lignes.Champ(i)));
    page += QStringLiteral("</tr>\n");
  }
  if (lignes.Erreur().EstErreur()) {
    AfficherMessage(QStringLiteral("Le résultat ne peut pas être imprimé : ") + lignes.Erreur().description, 0);
    return QString();
  }
  page += QStringLiteral("</table>\n</body></html>\n");

  const std::optional<Fichiers::NomTemporaire> nom = Fichiers::FichierTemp(QStringLiteral("html"));
  QSaveFile fichier(nom ? nom->Chemin() : QString());
  if (!nom || !fichier.open(QIODevice::WriteOnly) || fichier.write(page.toUtf8()) < 0 || !fichier.commit()) {
    AfficherMessage(QStringLiteral("La page d'impression ne peut pas être écrite dans le dossier temporaire."), 0);
    return QString();
  }
  LanceurCourant().OuvrirAvecBureau(nom->Chemin());
  return nom->Chemin();
}
