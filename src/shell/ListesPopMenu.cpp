/*
 * Fills the quick panel's lists from the database and turns a choice in them into calls on other
 * screens. The filling functions clear their widget before opening the database, so a failed
 * opening leaves an empty list, not old lines. The lines themselves carry what is needed later:
 * NumeroDeCle reads the record number back from a tree key, and AdresseDuLien rebuilds the address
 * from a link line. The functions that open a screen call its methods only after Fenetres has
 * brought it forward or loaded it, and the order of those calls matters.
 */
#include "shell/ListesPopMenu.h"

#include "agenda/NomsAgenda.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Lanceur.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "events/AnalyseDesContenus.h"
#include "events/ModEvenements.h"
#include "import/NomsImport.h"
#include "mail/NomsMail.h"
#include "reporting/NomsRapports.h"
#include "shell/Demarrage.h"
#include "shell/DonneesPanneau.h"
#include "shell/NomsShell.h"
#include "shell/ServicesSysteme.h"
#include "templates/NomsModeles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QListWidget>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrl>

namespace {

const QString kEditeurAction = NomsAgenda::FormAction::Nom;
const QString kNavigateur = QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)");
const QString kDejaFait = QStringLiteral("Tâche exécutée");
const QString kDixBlancs(10, u' ');
constexpr int kImageTelephone = 12;
constexpr int kImageMail = 8;

void Info(const QString& texte) { Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, Traduire(texte)); }

// "HH:MM" of a date as the database stores it, "00:00" without a time.
QString Heure(const QString& date) { return date.size() >= 16 ? date.mid(11, 5) : QStringLiteral("00:00"); }

}  // namespace

namespace ListesPopMenu {

void RemplirActionsJour(QTreeWidget& arbre, const QDate& jour) {
  // Hidden while it is refilled, and shown again at the end even when there is nothing to list.
  arbre.hide();
  arbre.clear();
  // An invalid date does not open the database; the tree just stays empty.
  const std::shared_ptr<Base> base = jour.isValid() ? OuvrirBase() : nullptr;
  if (base) {
    for (const DonneesPanneau::ActionDuJour& action : DonneesPanneau::ActionsDuJour(*base, jour, Principale::Utilisateur())) {
      const QString& num = action.num;
      const QString& detail = action.detail;
      // An action without a company shows its time and an empty name.
      const QString& societe = action.societe;
      QString texte = Heure(action.dateEvenement) + u' ' + societe;
      // Midnight stands for "no time": "00:00 Durand" becomes ten blanks and "Durand". An action
      // really planned at midnight looks the same.
      if (texte.left(5) == u"00:00") texte = kDixBlancs + societe;
      auto* premiere = new QTreeWidgetItem(&arbre, {texte});
      // Both lines carry the action's number and differ by their first letter, which keeps the
      // keys distinct. NumeroDeCle drops that letter, so "s152" and "t152" both lead to action
      // 152.
      Arbres::DefinirCle(*premiere, QStringLiteral("s") + num);
      // Bold marks an action still to be done, that is, one whose detail lacks the kDejaFait text.
      Arbres::DefinirGras(*premiere, !detail.contains(kDejaFait));
      const QString type = TypeEvenement(detail);
      auto* seconde = new QTreeWidgetItem(&arbre, {kDixBlancs + type});
      Arbres::DefinirCle(*seconde, QStringLiteral("t") + num);
      if (type.contains(QStringLiteral("phoni"))) Arbres::DefinirImage(arbre, *seconde, kImageTelephone);
      if (type.contains(QStringLiteral("mail"))) Arbres::DefinirImage(arbre, *seconde, kImageMail);
      Arbres::DefinirCouleurTexte(*seconde, 0x606060);
    }
  }
  arbre.show();
}

void RemplirModeles(QTreeWidget& arbre) {
  arbre.clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (const QString& nom : DonneesPanneau::NomsModeles(*base)) new QTreeWidgetItem(&arbre, {nom});
}

void RemplirLiens(QListWidget& liste) {
  liste.clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (const DonneesPanneau::Lien& lien : DonneesPanneau::LiensSociete(*base))
    liste.addItem(lien.titre.toUpper() + QStringLiteral("\t\t\t\t") + lien.adresse);
}

// Skips one character and reads the digits that follow: "s152" gives 152, "s" gives 0. A number
// too large for an int gives 0 as well, since toInt fails.
int NumeroDeCle(const QString& cle) {
  static const QRegularExpression chiffres(QStringLiteral("^\\d+"));
  const QRegularExpressionMatch trouve = chiffres.match(cle.mid(1));
  return trouve.hasMatch() ? trouve.captured().toInt() : 0;
}

// For the line "TITRE", tabs, "q=#raisonsociale#" and the company "Dupont & Fils", the result is
// "q=Dupont+%26+Fils". A line without a tab gives an empty address.
QString AdresseDuLien(const QString& ligne, const QString& societe) {
  const qsizetype tab = ligne.indexOf(u'\t');
  QString adresse = tab < 0 ? QString() : ligne.mid(tab);
  adresse.remove(u'\t');
  // The name goes into the address encoded, its blanks as "+".
  const QString nom = QString::fromLatin1(QUrl::toPercentEncoding(societe, " ")).replace(u' ', u'+');
  adresse.replace(QStringLiteral("#raisonsociale#"), nom, Qt::CaseInsensitive);
  // Closes up the doubled "+" left by blanks in the name or by an empty name between two "+". A
  // real plus sign in the name is already encoded as %2B and is not touched.
  adresse.replace(QStringLiteral("++"), QStringLiteral("+"));
  if (adresse.endsWith(u'+')) adresse.chop(1);
  return adresse.replace(u' ', u'+');
}

// The message is read before the composer is brought forward, so an unknown number or a closed
// database leaves the screens as they were. The result tells whether the message was found, not
// whether the composer opened: it is true even when the composer is refused.
bool OuvrirMessage(int numero) {
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return false;
  const std::optional<DonneesPanneau::Message> message = DonneesPanneau::LireMessage(*base, numero);
  if (!message) return false;
  const bool composeur = Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom) != nullptr;
  // The mail's text is shown as text, never as markup of the page.
  QString corps = message->contenu.toHtmlEscaped();
  // Must come after the escaping, which would otherwise turn the inserted line-break tags into
  // visible text.
  corps.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  const QString page = QStringLiteral("<html><font face=arial color=#606060>") + corps + QStringLiteral("</font></html>");
  if (composeur) {
    namespace Composeur = NomsMail::FormEnvoiMail;
    Fenetres::Appeler(Composeur::Nom, Composeur::MontrerMailRecu, page,
                      QString(message->nomExpediteur + u'<' + message->emailExpediteur + u'>'), message->sujet);
    Fenetres::Appeler(Composeur::Nom, Composeur::Adresser, message->numSoc, QString(),
                      QString(message->nomDestinataire + u'<' + message->emailDestinataire + u'>'));
  }
  return true;
}

void OuvrirModele(const QString& nom) {
  QWidget* ecran = Fenetres::AuPremierPlan(NomsModeles::FormGenerDoc::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("8"));
  if (!ecran) return;
  // The template is applied to the company and contact on display at the moment of the choice. The
  // model is chosen first, then rendered.
  const SocieteAffichee& prospect = Contexte::Societe();
  Fenetres::Appeler(NomsModeles::FormGenerDoc::Nom, NomsModeles::FormGenerDoc::ChoisirModele, int(prospect.Num()),
                    int(prospect.NumContact()), nom);
  Fenetres::Appeler(NomsModeles::FormGenerDoc::Nom, NomsModeles::FormGenerDoc::RendreModele, false);
}

void OuvrirRapport(const QString& texte) {
  if (!Fenetres::AuPremierPlan(NomsRapports::FormReporting::Nom)) return;
  // Lets the screen that has just come forward handle its pending events before the report is
  // requested.
  QCoreApplication::processEvents();
  Fenetres::Appeler(NomsRapports::FormReporting::Nom, NomsRapports::FormReporting::AfficherRapport, texte);
}

void OuvrirLien(const QString& adresse) {
  const QString capture = NomsImport::FormNewWeb::Nom;
  // Refused (its right), nothing is loaded nor asked of the network.
  if (!Fenetres::Charger(capture)) return;
  const QString attente =
      QStringLiteral("about:<html>") + Traduire(QStringLiteral("chargement en cours...")) + QStringLiteral("</html>");
  Fenetres::Appeler(capture, NomsImport::FormNewWeb::Naviguer, attente, QString());
  // Gives the waiting page a chance to appear before the real navigation begins.
  QCoreApplication::processEvents();
  Fenetres::Appeler(capture, NomsImport::FormNewWeb::Naviguer, adresse, QString(QStringLiteral("User-Agent: ") + kNavigateur));
  Fenetres::AuPremierPlan(capture);
}

void SaisirAction(const QString& texte) {
  if (!Fenetres::AuPremierPlan(kEditeurAction)) return;
  // The editor reads the text with no company first, then takes the one the
  // text names.
  Fenetres::Appeler(kEditeurAction, NomsAgenda::FormAction::PreparerNouvelle, QStringLiteral("-1"), QString(), texte);
  const int societe = TrouverSocieteDansTexte(texte);
  // The name stays empty when the text names no company or the database cannot be opened; the
  // number found is passed on in either case.
  QString raisonSociale;
  if (societe > 0) {
    if (const std::shared_ptr<Base> base = OuvrirBase()) raisonSociale = DonneesPanneau::RaisonSociale(*base, societe);
  }
  Fenetres::Appeler(kEditeurAction, NomsAgenda::FormAction::DefinirSociete, QString::number(societe), raisonSociale);
}

void LancerProcessus() {
  // Nothing starts, and no message is shown, unless the ModeRapide box is checked.
  if (Principale::Coche(QStringLiteral("ModeRapide")) != 1) return;
  const auto& instances = ServicesSysteme::Courants().nombreInstances;
  // One running instance of either name does not block the start; two do. When no counting service
  // is installed, the test is skipped and the round starts.
  if (instances && (instances(QStringLiteral("Dunlith V5")) >= 2 || instances(QStringLiteral("Brennix")) >= 2)) {
    Info(QStringLiteral("Processus déjà en cours"));
    return;
  }
  Info(QStringLiteral("Exécution des processus"));
  // The separate executable in the initial folder has priority; without it, Demarrage starts the
  // automatic instance.
  const QString dunlith = Principale::CheminInitial + QStringLiteral("/Dunlith.exe");
  if (QFileInfo::exists(dunlith)) LanceurCourant().Demarrer({dunlith, {QStringLiteral("Auto")}});
  else Demarrage::LancerInstanceAuto();
  Info(QStringLiteral("En cours...."));
}

}  // namespace ListesPopMenu
