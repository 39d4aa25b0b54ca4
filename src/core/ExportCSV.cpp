#include "core/ExportCSV.h"

#include "core/BaseDonnees.h"
#include "core/Chemins.h"
#include "core/Droits.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/RequeteUtilisateur.h"
#include "core/TraitementChaines.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <memory>

namespace {

std::function<QString(const QString&)>& Formateur() {
  static std::function<QString(const QString&)> formateur;
  return formateur;
}

// The file to write: Brennix.csv, or Brennix2.csv when the first cannot be
// replaced; empty when neither can.
QString ChoisirFichier() {
  const QString dossier = Chemins::DossierTemporairePrive();
  if (dossier.isEmpty()) return QString();
  for (const char* nom : {"/Brennix.csv", "/Brennix2.csv"}) {
    const QString fichier = dossier + QLatin1String(nom);
    if (!QFileInfo::exists(fichier) || QFile::remove(fichier)) return fichier;
  }
  return QString();
}

// A value as the spreadsheet reads it on a French workstation: decimals with
// a comma, stored dates in day/month/year.
QString TexteDe(const QVariant& valeur) {
  if (valeur.typeId() == QMetaType::Double) {
    QLocale francais(QLocale::French);
    francais.setNumberOptions(QLocale::OmitGroupSeparator);
    return francais.toString(valeur.toDouble(), 'g', 15);
  }
  const QString texte = valeur.toString();
  static const QRegularExpression dateBase(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}:\\d{2}:\\d{2})$"));
  const QRegularExpressionMatch date = dateBase.match(texte);
  if (!date.hasMatch()) return texte;
  const QString jour = date.captured(3) + u'/' + date.captured(2) + u'/' + date.captured(1);
  return date.captured(4) == u"00:00:00" ? jour : jour + u' ' + date.captured(4);
}

QString Cellule(const QString& colonne, const QVariant& valeur) {
  if (!valeur.isValid()) return QString();
  QString texte = TexteDe(valeur);
  const QString nom = colonne.toLower();
  if ((nom.contains(u"phone") || nom.contains(u"fax")) && Formateur()) texte = Formateur()(texte);
  // The value as it is: one holding the separator, a quote or a line break
  // is enclosed in quotes, its own quotes doubled, as spreadsheets read it.
  if (texte.contains(u';') || texte.contains(u'"') || texte.contains(u'\n') || texte.contains(u'\r'))
    texte = u'"' + texte.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
  return texte;
}

// The header line of the columns kept (num and numsoc left out); colonnes
// receives their indexes.
QString Entete(const QStringList& noms, QList<int>& colonnes) {
  QString texte;
  for (int i = 0; i < noms.size(); ++i) {
    if (noms[i].toLower() == u"num" || noms[i].toLower() == u"numsoc") continue;
    colonnes << i;
    texte += TraitementChaines::NomPropre(noms[i]) + u';';
  }
  return texte + QStringLiteral("\r\n");
}

template <typename LireChamp>
QString Ligne(const QStringList& noms, const QList<int>& colonnes, LireChamp champ) {
  QString texte;
  for (int i : colonnes) texte += Cellule(noms[i], champ(i)) + u';';
  return texte + QStringLiteral("\r\n");
}

// The file to write, opened; nothing after telling the user when the right
// is missing or the file cannot be written.
std::unique_ptr<QFile> OuvrirSortie() {
  if (!Habilitation(Droit::ExportDonnees)) {
    AfficherMessage(kRefusExport, 0);
    return nullptr;
  }
  const QString fichier = ChoisirFichier();
  auto sortie = std::make_unique<QFile>(fichier);
  if (fichier.isEmpty() || !sortie->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    AfficherMessage(QStringLiteral("Le fichier d'export ne peut pas être écrit : il est ouvert dans un autre programme."), 0);
    return nullptr;
  }
  return sortie;
}

// UTF-8 with its byte-order mark, by which spreadsheets know it: every
// character kept.
void Terminer(QFile& sortie, const QString& texte) {
  sortie.write("\xEF\xBB\xBF");
  sortie.write(texte.toUtf8());
  sortie.close();
  LanceurCourant().OuvrirAvecBureau(sortie.fileName());
}

}  // namespace

void DefinirFormateurTelephone(std::function<QString(const QString&)> formateur) {
  Formateur() = std::move(formateur);
}

void ExporterCSV(const QString& requete, const QVariantList& parametres) {
  const std::unique_ptr<QFile> sortie = OuvrirSortie();
  if (!sortie) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  Enregistrements lignes = base->OuvrirEnregistrements(requete, parametres);
  if (lignes.Erreur().EstErreur()) {
    sortie->close();
    AfficherMessage(QStringLiteral("La liste ne peut pas être exportée : ") + lignes.Erreur().description, 0);
    return;
  }
  QStringList noms;
  for (int i = 0; i < lignes.NombreChamps(); ++i) noms << lignes.NomChamp(i);
  QList<int> colonnes;
  QString texte;
  if (!lignes.EstFin()) texte = Entete(noms, colonnes);
  for (; !lignes.EstFin(); lignes.Suivant()) texte += Ligne(noms, colonnes, [&](int i) { return lignes.Champ(i); });
  Terminer(*sortie, texte);
}

void ExporterCSV(const DemandeRequete& demande) {
  const std::unique_ptr<QFile> sortie = OuvrirSortie();
  if (!sortie) return;
  const ResultatRequete resultat = RequeteUtilisateur().Extraire(demande);
  if (!resultat.Reussie()) {
    sortie->close();
    AfficherMessage(resultat.message, 0);
    return;
  }
  QList<int> colonnes;
  QString texte;
  if (!resultat.lignes.isEmpty()) texte = Entete(resultat.colonnes, colonnes);
  for (const QVariantList& ligne : resultat.lignes)
    texte += Ligne(resultat.colonnes, colonnes, [&](int i) { return ligne.value(i); });
  Terminer(*sortie, texte);
}
