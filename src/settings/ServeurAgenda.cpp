/*
 * Builds the settings block for the calendar and contacts server, moves its switch to and from the
 * stored setting, and tests the connection. The widgets are found again by object name, so the
 * names given in Construire and those looked up by Charger, Appliquer and ReglagesDuBloc must stay
 * the same. The test button reads the boxes through ReglagesDuBloc and passes the result to
 * Tester, so it tries what is typed now, saved or not.
 */
#include "settings/ServeurAgenda.h"

#include "core/MessageBox.h"
#include "core/Principale.h"
#include "platform/DialoguesFichier.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace ServeurAgenda {
namespace {

// A missing block or box reads as empty text, the same as a box left blank.
QString TexteDe(QWidget* bloc, const char* nom) {
  auto* boite = bloc ? bloc->findChild<QLineEdit*>(QString::fromLatin1(nom)) : nullptr;
  return boite ? boite->text().trimmed() : QString();
}

QUrl Collection(const QString& texte) {
  QString adresse = texte.trimmed();
  if (!adresse.isEmpty() && !adresse.endsWith(u'/')) adresse += u'/';
  return QUrl(adresse);
}

// One collection asked (PROPFIND, depth 0): its line of the report.
QString Sonder(Outlook::OutlookDav& dav, const QString& libelle, const QUrl& adresse) {
  if (adresse.isEmpty()) return libelle + QStringLiteral(" : aucune adresse.");
  if (!adresse.isValid() || (adresse.scheme() != u"http" && adresse.scheme() != u"https"))
    return libelle + QStringLiteral(" : l'adresse « %1 » n'est pas une adresse http ou https.").arg(adresse.toString());
  // Depth 0 asks about the collection itself and not its contents, which keeps the answer small.
  // An error here means no usable answer came; an HTTP refusal arrives as a status and is sorted
  // below.
  const auto reponse = dav.Requete("PROPFIND", adresse, {}, {{"Depth", "0"}});
  if (reponse.EstErreur()) return libelle + QStringLiteral(" : ") + reponse.Erreur().description;
  const int statut = reponse.Valeur().statut;
  // 207 (Multi-Status) is the normal answer to PROPFIND; a plain 200 also counts as an answer.
  if (statut == 207 || statut == 200) return libelle + QStringLiteral(" : le serveur répond (statut %1).").arg(statut);
  if (statut == 401 || statut == 403)
    return libelle + QStringLiteral(" : le serveur refuse l'utilisateur ou le mot de passe (statut %1).").arg(statut);
  if (statut == 404) return libelle + QStringLiteral(" : le serveur ne connaît pas cette adresse (statut 404).");
  return libelle + QStringLiteral(" : le serveur a refusé la demande (statut %1).").arg(statut);
}

}  // namespace

// Returns a reference to the one static picker, so assigning to the result replaces it for later
// clicks.
ChoixDossier& ChoixDossierCourant() {
  static ChoixDossier choix = [](QWidget* parent, const QString& depart) {
    return DialoguesFichier::ChoisirDossier(parent, QStringLiteral("Dossier de courrier (Maildir)"), depart);
  };
  return choix;
}

// The function boite must create each box as a child of the block and give it the requested name
// as object name, otherwise ReglagesDuBloc reads it as empty.
QWidget* Construire(QWidget* parent, const std::function<QWidget*(const char*, QWidget*)>& boite) {
  auto* bloc = new QGroupBox(QStringLiteral("Serveur d'agenda et de contacts (CalDAV, CardDAV) et dossier de courrier"), parent);
  bloc->setObjectName(QStringLiteral("BlocServeurAgenda"));
  auto* formulaire = new QFormLayout(bloc);
  auto* utiliser = new QCheckBox(QStringLiteral("Utiliser ce serveur à la place de MS Outlook"), bloc);
  utiliser->setObjectName(QStringLiteral("OutlookServeurDav"));
  formulaire->addRow(utiliser);
  formulaire->addRow(QStringLiteral("Adresse de l'agenda"), boite("OutlookDavAgenda", bloc));
  formulaire->addRow(QStringLiteral("Adresse des carnets d'adresses"), boite("OutlookDavCarnets", bloc));
  formulaire->addRow(QStringLiteral("Utilisateur"), boite("OutlookDavUtilisateur", bloc));
  formulaire->addRow(QStringLiteral("Mot de passe"), boite("OutlookDavMotDePasse", bloc));
  auto* ligneMaildir = new QHBoxLayout;
  // The cast is unchecked: for this name boite has to return a QLineEdit.
  auto* maildir = static_cast<QLineEdit*>(boite("OutlookMaildir", bloc));
  ligneMaildir->addWidget(maildir, 1);
  auto* choisir = new QPushButton(QStringLiteral("Choisir un dossier…"), bloc);
  choisir->setObjectName(QStringLiteral("ChoisirMaildir"));
  ligneMaildir->addWidget(choisir);
  formulaire->addRow(QStringLiteral("Dossier de courrier (Maildir)"), ligneMaildir);
  auto* tester = new QPushButton(kTester, bloc);
  tester->setObjectName(QStringLiteral("TesterServeurAgenda"));
  formulaire->addRow(QString(), tester);
  // With the block as context object, the connection ends when the block is destroyed, so the
  // captured pointers are not used after it. An empty picker or a cancelled choice leaves the box
  // as it was.
  QObject::connect(choisir, &QPushButton::clicked, bloc, [bloc, maildir] {
    const QString choisi = ChoixDossierCourant() ? ChoixDossierCourant()(bloc, maildir->text()) : QString();
    if (!choisi.isEmpty()) maildir->setText(QDir::toNativeSeparators(choisi));
  });
  QObject::connect(tester, &QPushButton::clicked, bloc, [bloc] {
    bloc->setCursor(Qt::WaitCursor);
    const QString rapport = Tester(ReglagesDuBloc(bloc));
    bloc->unsetCursor();
    AfficherMessage(rapport, 0);
  });
  return bloc;
}

// Only "dav", in either case and with blanks around it ignored, ticks the switch; other values
// leave it clear.
void Charger(QWidget* bloc) {
  if (auto* utiliser = bloc ? bloc->findChild<QCheckBox*>(QStringLiteral("OutlookServeurDav")) : nullptr)
    utiliser->setChecked(
        Principale::Texte(QStringLiteral("OutlookServeur")).trimmed().compare(QStringLiteral("dav"), Qt::CaseInsensitive) == 0);
}

void Appliquer(QWidget* bloc) {
  auto* utiliser = bloc ? bloc->findChild<QCheckBox*>(QStringLiteral("OutlookServeurDav")) : nullptr;
  // Without the switch there is nothing to read, and the stored setting keeps its value instead of
  // turning to "absent".
  if (!utiliser) return;
  Principale::Perso.DefinirTexte(QStringLiteral("OutlookServeur"),
                                 utiliser->isChecked() ? QStringLiteral("dav") : QStringLiteral("absent"));
}

Outlook::ReglagesDav ReglagesDuBloc(QWidget* bloc) {
  Outlook::ReglagesDav reglages;
  reglages.agenda = Collection(TexteDe(bloc, "OutlookDavAgenda"));
  reglages.carnets = Collection(TexteDe(bloc, "OutlookDavCarnets"));
  reglages.utilisateur = TexteDe(bloc, "OutlookDavUtilisateur");
  auto* motDePasse = bloc ? bloc->findChild<QLineEdit*>(QStringLiteral("OutlookDavMotDePasse")) : nullptr;
  // Unlike the other boxes the password is not trimmed, since a blank at either end may belong to
  // it.
  reglages.motDePasse = motDePasse ? motDePasse->text() : QString();
  reglages.maildir = TexteDe(bloc, "OutlookMaildir");
  reglages.delaiMs = 10000;
  return reglages;
}

// The three checks are independent: a failed calendar does not stop the address books or the mail
// folder from being reported, so the text has three lines whatever happens.
QString Tester(const Outlook::ReglagesDav& reglages) {
  Outlook::OutlookDav dav(reglages);
  QStringList lignes;
  lignes << Sonder(dav, QStringLiteral("Agenda"), reglages.agenda);
  lignes << Sonder(dav, QStringLiteral("Carnets d'adresses"), reglages.carnets);
  if (reglages.maildir.isEmpty())
    lignes << QStringLiteral("Dossier de courrier : aucun dossier choisi.");
  else if (!QDir(reglages.maildir + QStringLiteral("/cur")).exists() && !QDir(reglages.maildir + QStringLiteral("/new")).exists())
    lignes << QStringLiteral("Dossier de courrier : « %1 » n'est pas un dossier Maildir (ni cur ni new).").arg(reglages.maildir);
  else
    lignes << QStringLiteral("Dossier de courrier : le dossier est lisible.");
  return lignes.join(QStringLiteral("\r\n"));
}

}  // namespace ServeurAgenda
