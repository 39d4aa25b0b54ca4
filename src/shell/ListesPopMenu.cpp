// The quick panel's lists: the last messages and calls from the inbox's
// saved tree, the saved reports, the templates, the web links for the
// current company, and the boxes that hand text to other screens.

#include "mail/NomsMail.h"
#include "core/Chemins.h"
#include "core/ContexteEcrans.h"
#include "shell/FormPopMenu.h"

#include "agenda/NomsAgenda.h"
#include "companies/NomsSocietes.h"
#include "core/Arbres.h"
#include "core/Base.h"
#include "core/BaseDonnees.h"
#include "core/Fenetres.h"
#include "core/FichierArbre.h"
#include "core/Fichiers.h"
#include "core/Horloge.h"
#include "core/Lanceur.h"
#include "core/PagesModeles.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "events/ModEvenements.h"
#include "import/NomsImport.h"
#include "platform/Twips.h"
#include "core/BoitesEcrans.h"
#include "reporting/NomsRapports.h"
#include "shell/Demarrage.h"
#include "shell/DonneesPanneau.h"
#include "shell/NomsShell.h"
#include "shell/ServicesSysteme.h"
#include "templates/NomsModeles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QUrl>

namespace {

const QString kListeMails = QStringLiteral("ListeMails.txt");
const QString kMessagerie = QStringLiteral("Dossiers de messagerie");
const QString kRecus = QStringLiteral("Messages reçus");
const QString kTelephonie = QStringLiteral("Dossiers de téléphonie");
const QString kAppels = QStringLiteral("Appels reçus");
const QString kEditeurAction = NomsAgenda::FormAction::Nom;
const QString kNavigateur = QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)");
constexpr int kHauteurTexteColle = 1035;
constexpr int kRapportsDeplies = 50;

void Info(const QString& texte) { Fenetres::Appeler(NomsShell::FormBasDePage::Nom, NomsShell::FormBasDePage::AfficherInfo, Traduire(texte)); }

// The number after the key's first letter, 0 when none.
int NumeroDeCle(const QString& cle) {
  static const QRegularExpression chiffres(QStringLiteral("^\\d+"));
  const QRegularExpressionMatch trouve = chiffres.match(cle.mid(1));
  return trouve.hasMatch() ? trouve.captured().toInt() : 0;
}


}  // namespace

void FormPopMenu::DeplierMails() {
  Arbres::ChargerArbre(*m_listeMails, kListeMails);
  m_listeMails->show();
  Arbres::DeplierCles(*m_listeMails, {kMessagerie, kRecus});
}

void FormPopMenu::ChargerMails() {
  DeplierMails();
  const QFileInfo fichier(Chemins::FichierTemporaire(kListeMails));
  if (!fichier.exists()) return;
  const QString format = QStringLiteral("dd/MM/yyyy HH:mm:ss");
  // Written in another hour than this one: the background round refreshes it.
  if (fichier.lastModified().toString(format).left(14) != Horloge::Maintenant().toString(format).left(14)) Actualiser_Click();
}

void FormPopMenu::ChargerAppels() {
  Arbres::ChargerArbre(*m_listeAppels, kListeMails);
  m_listeAppels->show();
  Arbres::DeplierCles(*m_listeAppels, {kTelephonie, kAppels});
}

void FormPopMenu::Actualiser_Click() {
  if (Principale::Coche(QStringLiteral("ModeRapide")) != 1) return;
  const auto& instances = ServicesSysteme::Courants().nombreInstances;
  if (instances && (instances(QStringLiteral("Dunlith V5")) >= 2 || instances(QStringLiteral("Brennix")) >= 2)) {
    Info(QStringLiteral("Processus déjà en cours"));
    return;
  }
  Info(QStringLiteral("Exécution des processus"));
  const QString dunlith = Principale::CheminInitial + QStringLiteral("/Dunlith.exe");
  if (QFileInfo::exists(dunlith)) LanceurCourant().Demarrer({dunlith, {QStringLiteral("Auto")}});
  else Demarrage::LancerInstanceAuto();
  Info(QStringLiteral("En cours...."));
}

void FormPopMenu::OuvrirMessage(QTreeWidgetItem* noeud, bool listeMessages) {
  if (!noeud) return;
  const QString cle = Arbres::Cle(*noeud);
  if (!cle.startsWith(u's')) return;
  const int numero = NumeroDeCle(cle);
  if (listeMessages && numero > 0) hide();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const std::optional<DonneesPanneau::Message> message = DonneesPanneau::LireMessage(*base, numero);
  if (!message) return;
  QWidget* composeur = Fenetres::AuPremierPlan(NomsMail::FormEnvoiMail::Nom);
  // The mail's text is shown as text, never as markup of the page.
  QString corps = message->contenu.toHtmlEscaped();
  corps.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
  const QString page = QStringLiteral("<html><font face=arial color=#606060>") + corps + QStringLiteral("</font></html>");
  if (composeur) {
    PagesModeles::MontrerDansVueMessage(composeur->findChild<QWidget*>(QStringLiteral("HTMLED")), page);
    BoitesEcrans::Ecrire(composeur, QStringLiteral("Emetteur"),
                         message->nomExpediteur + u'<' + message->emailExpediteur + u'>');
    BoitesEcrans::Ecrire(composeur, QStringLiteral("Destinataire"),
                         message->nomDestinataire + u'<' + message->emailDestinataire + u'>');
    BoitesEcrans::Ecrire(composeur, QStringLiteral("Sujet"), message->sujet);
    BoitesEcrans::Ecrire(composeur, QStringLiteral("NumSoc"), message->numSoc);
  }
  Decharger();
}

void FormPopMenu::ListeMails_NodeClick(QTreeWidgetItem* noeud) { OuvrirMessage(noeud, true); }

void FormPopMenu::ListeAppels_NodeClick(QTreeWidgetItem* noeud) { OuvrirMessage(noeud, false); }

void FormPopMenu::ListeActions_NodeClick(QTreeWidgetItem* noeud) {
  if (!noeud) return;
  m_numEvtSel = NumeroDeCle(Arbres::Cle(*noeud));
  if (m_clicDroit) {
    m_menuEvt->popup(QCursor::pos());
    return;
  }
  Fenetres::AuPremierPlan(kEditeurAction);
  Fenetres::Appeler(kEditeurAction, NomsAgenda::FormAction::AfficherItem, m_numEvtSel, true);
  Decharger();
}

void FormPopMenu::ChargerModeles() {
  m_listeModeles->clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (const QString& nom : DonneesPanneau::NomsModeles(*base)) new QTreeWidgetItem(m_listeModeles, {nom});
}

void FormPopMenu::ListeModeles_NodeClick(QTreeWidgetItem* noeud) {
  if (!noeud) return;
  QWidget* ecran = Fenetres::AuPremierPlan(NomsModeles::FormGenerDoc::Nom);
  Principale::DefinirEcranEnCours(QStringLiteral("8"));
  if (!ecran) return;
  const SocieteAffichee& prospect = Contexte::Societe();
  ecran->setProperty(NomsModeles::FormGenerDoc::NumSoc, int(prospect.Num()));
  ecran->setProperty(NomsModeles::FormGenerDoc::NumContact, int(prospect.NumContact()));
  ecran->setProperty(NomsModeles::FormGenerDoc::NomModeleChoisi, noeud->text(0));
  Fenetres::Appeler(NomsModeles::FormGenerDoc::Nom, NomsModeles::FormGenerDoc::RendreModele, false);
}

void FormPopMenu::ChargerRapports() {
  Arbres::ChargerArbre(*m_listeRapports, QStringLiteral("ListeRapports.txt"));
  QCoreApplication::processEvents();
  int index = 0;
  for (QTreeWidgetItemIterator it(m_listeRapports); *it && index < kRapportsDeplies; ++it, ++index) (*it)->setExpanded(true);
}

void FormPopMenu::ListeRapports_NodeClick(QTreeWidgetItem* noeud) {
  if (!noeud) return;
  const QString texte = noeud->text(0);
  Fenetres::AuPremierPlan(NomsRapports::FormReporting::Nom);
  QCoreApplication::processEvents();
  Fenetres::Appeler(NomsRapports::FormReporting::Nom, NomsRapports::FormReporting::AfficherRapport, texte);
}

void FormPopMenu::ChargerLiens() {
  m_recherche->setText(Contexte::Societe().RaisonSociale());
  m_listeSites->clear();
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  for (const DonneesPanneau::Lien& lien : DonneesPanneau::LiensSociete(*base))
    m_listeSites->addItem(lien.titre.toUpper() + QStringLiteral("\t\t\t\t") + lien.adresse);
}

namespace {

QString AdresseDuLien(const QString& ligne, const QString& societe) {
  const qsizetype tab = ligne.indexOf(u'\t');
  QString adresse = tab < 0 ? QString() : ligne.mid(tab);
  adresse.remove(u'\t');
  // The name goes into the address encoded, its blanks as "+".
  const QString nom = QString::fromLatin1(QUrl::toPercentEncoding(societe, " ")).replace(u' ', u'+');
  adresse.replace(QStringLiteral("#raisonsociale#"), nom, Qt::CaseInsensitive);
  adresse.replace(QStringLiteral("++"), QStringLiteral("+"));
  if (adresse.endsWith(u'+')) adresse.chop(1);
  return adresse.replace(u' ', u'+');
}

}  // namespace

void FormPopMenu::ListeSites_Click(int ligne) {
  const QListWidgetItem* item = m_listeSites->item(ligne);
  if (!item) return;
  const QString adresse = AdresseDuLien(item->text(), m_recherche->text());
  const QString capture = NomsImport::FormNewWeb::Nom;
  QWidget* ecran = Fenetres::Charger(capture);
  QWidget* navigateur = ecran ? ecran->findChild<QWidget*>(NomsImport::FormNewWeb::WebBrowser1) : nullptr;
  if (navigateur) {
    QMetaObject::invokeMethod(navigateur, "Naviguer", Q_ARG(QString, QStringLiteral("about:<html>") +
                                                                     Traduire(QStringLiteral("chargement en cours...")) +
                                                                     QStringLiteral("</html>")),
                              Q_ARG(QString, QString()));
    QCoreApplication::processEvents();
    QMetaObject::invokeMethod(navigateur, "Naviguer", Q_ARG(QString, adresse),
                              Q_ARG(QString, QStringLiteral("User-Agent: ") + kNavigateur));
  }
  Fenetres::AuPremierPlan(capture);
}

void FormPopMenu::Text1_KeyDown(int touche) {
  if (touche != 13) return;
  if (QWidget* assistant = PreparerSaisieManuelle())
    BoitesEcrans::Ecrire(assistant, NomsImport::FormAssistImportSoc::TexteAction, m_text1->toPlainText());
  Decharger();
}

void FormPopMenu::Text2_KeyDown(int touche) {
  m_compteurInactivite = -15;
  if (touche != 13) return;
  QWidget* editeur = Fenetres::AuPremierPlan(kEditeurAction);
  if (editeur) {
    const QString texte = m_text2->toPlainText();
    BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::NumSoc, QStringLiteral("-1"));
    BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::Societe, QString());
    BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::TexteAction, texte);
    const int societe = TrouverSocieteDansTexte(texte);
    BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::NumSoc, QString::number(societe));
    if (societe > 0) {
      if (const std::shared_ptr<Base> base = OuvrirBase())
        BoitesEcrans::Ecrire(editeur, NomsAgenda::FormAction::Societe,
                             DonneesPanneau::RaisonSociale(*base, societe));
    }
  }
  Decharger();
}

void FormPopMenu::Text1_Change() {
  if (m_text1->toPlainText().size() >= 8) m_text1->resize(m_text1->width(), Twips::VersPixels(kHauteurTexteColle));
  m_compteurInactivite = -15;
}

void FormPopMenu::Recherche_Change() { m_listeSites->setEnabled(m_recherche->text().size() >= 3); }
