/*
 * Builds the composer's sender texts, keeps its attachments as files in a folder, and records a
 * sent mail. Files enter the folder through Deposer, copied by AjouterFichiers or moved by
 * RecevoirPreparation; Fichiers gives back bare names, which ListePiecesJointes and
 * ClasserPiecesJointes join to the folder again. TexteDetail and SocieteDuJournal give the detail
 * and the company number in the form EcrireEvenement takes. Nothing is remembered between calls:
 * the state is on disk and in the database.
 */
#include "mail/MailSaisi.h"

#include "core/JournalEvenements.h"
#include "core/Base.h"
#include "core/Chemins.h"
#include "core/Horloge.h"
#include "core/Principale.h"
#include "core/TraitementChaines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace MailSaisi {

// A main window of 12000 twips gives 10000; from 15000 up the result stays at 13000.
int HauteurComposeur(int hauteurPrincipaleTwips) { return qMin(hauteurPrincipaleTwips - 2000, 13000); }

QString EmetteurInitial(const QString& utilisateur, const QString& email) {
  return utilisateur + u'<' + email + u'>';
}

QString EmetteurPrepare(const QString& utilisateur, const QString& email) {
  return EmetteurInitial(TraitementChaines::NomPropre(TraitementChaines::NormaliserTexte(utilisateur)), email);
}

QStringList Fichiers(const QString& dossier) {
  // Hidden and system files are listed too, because ViderDossier and RecevoirPreparation walk this
  // list and would otherwise leave them behind; subfolders are not listed.
  return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool ViderDossier(const QString& dossier) {
  if (!QDir().mkpath(dossier)) return false;
  bool vide = true;
  const QDir d(dossier);
  for (const QString& nom : Fichiers(dossier))
    if (!QFile::remove(d.filePath(nom))) vide = false;
  return vide;
}

namespace {

// Copy or move under the same name, replacing a file of that name. The file
// in place is removed only once the new one is known to be readable.
bool Deposer(const QString& source, const QString& dossier, bool deplacer) {
  const QFileInfo info(source);
  if (!info.isFile() || !info.isReadable()) return false;
  if (!QDir().mkpath(dossier)) return false;
  const QString cible = QDir(dossier).filePath(info.fileName());
  // A file already in the folder counts as delivered. Without this exit the next step would delete
  // the source itself, since source and target are one file.
  if (QFileInfo(cible).absoluteFilePath() == info.absoluteFilePath()) return true;
  // Neither QFile::rename nor QFile::copy overwrites, so the old file has to go first.
  if (QFileInfo::exists(cible) && !QFile::remove(cible)) return false;
  return deplacer ? QFile::rename(source, cible) : QFile::copy(source, cible);
}

}  // namespace

int AjouterFichiers(const QStringList& chemins, const QString& dossier) {
  int copies = 0;
  for (const QString& chemin : chemins)
    if (Deposer(chemin, dossier, false)) ++copies;
  return copies;
}

int RecevoirPreparation(const QString& preparation, const QString& dossier) {
  // The names are read once: a file that cannot be moved is not found again.
  int deplaces = 0;
  const QDir source(preparation);
  for (const QString& nom : Fichiers(preparation))
    if (Deposer(source.filePath(nom), dossier, true)) ++deplaces;
  return deplaces;
}

bool DestinataireValide(const QString& destinataire) {
  return destinataire.contains(u'@') && destinataire.contains(u'.');
}

QString PreparerHtml(QString html) {
  // Only the opening tag is rewritten, so the closing tag keeps its partner. The match is exact,
  // case and spacing included.
  html.replace(QStringLiteral("<SPAN style=\"BORDER-BOTTOM: red 2px dashed\">"), QStringLiteral("<SPAN>"));
  html.replace(QStringLiteral("l\u2019"), QStringLiteral("l'"));
  return html;
}

QString ListePiecesJointes(const QString& dossier, const QStringList& noms) {
  QStringList chemins;
  const QDir d(dossier);
  for (const QString& nom : noms) chemins << d.filePath(nom);
  return chemins.join(u';');
}

QString TexteDetail(const Mail& mail) {
  QStringList lignes{QStringLiteral("Envoi E-mail à ") + mail.destinataire, mail.sujet};
  if (!mail.copie.isEmpty()) lignes << QStringLiteral("Copie : ") + mail.copie;
  if (!mail.copieI.isEmpty()) lignes << QStringLiteral("Cci : ") + mail.copieI;
  if (!mail.piecesJointes.isEmpty()) lignes << QStringLiteral("PJ : ") + mail.piecesJointes.join(QStringLiteral(", "));
  lignes << QString(39, u'_') << mail.texte;
  // Runs on the joined text, so addresses, subject, file names and body are all covered: "l'offre"
  // becomes "l offre".
  return lignes.join(QStringLiteral("\r\n")).replace(u'\'', u' ');
}

namespace {
// The number a company box holds; nothing when it holds none.
std::optional<qint64> Numero(const QString& texte) {
  bool ok = false;
  // An empty or non-numeric text fails here, but "-1" is read as a number, so SocieteDuJournal
  // tests the sign itself.
  const qint64 n = texte.trimmed().toLongLong(&ok);
  if (!ok) return std::nullopt;
  return n;
}
}  // namespace

qint64 SocieteDuJournal(const QString& numSoc, const QString& numSocEcran) {
  const std::optional<qint64> propre = Numero(numSoc);
  // With "-1" in the mail and "42" on screen the result is 42; a mail holding "0" gives 0 without
  // a look at the screen.
  if (propre && *propre >= 0) return *propre;
  const std::optional<qint64> ecran = Numero(numSocEcran);
  if (ecran && *ecran >= 0) return *ecran;
  return 0;
}

bool EcrireEvenement(Base& base, qint64 numSoc, const QString& detail) {
  // Read once, so the event, creation and update dates of the record are identical.
  const QString maintenant = Horloge::MaintenantTexteBase();
  JournalEvenements::Entree entree;
  entree.numSoc = numSoc;
  entree.dateEvenement = maintenant;
  entree.dateCreation = maintenant;
  entree.utilisateur = Principale::Utilisateur();
  entree.detail = detail;
  entree.dtMAJ = maintenant;
  return JournalEvenements::Ajouter(base, entree).has_value();
}

int ClasserPiecesJointes(const QString& dossier, const QStringList& noms, const QString& numSocEcran) {
  const std::optional<qint64> societe = Numero(numSocEcran);
  if (!societe || noms.isEmpty()) return 0;
  QStringList chemins;
  const QDir d(dossier);
  for (const QString& nom : noms) chemins << d.filePath(nom);
  return AjouterFichiers(chemins, Chemins::DossierSociete(*societe));
}

}  // namespace MailSaisi
