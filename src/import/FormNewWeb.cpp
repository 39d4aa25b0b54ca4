/*
 * Shows web pages beside the links of the company card and collects the identities found in their
 * text. When a load finishes, a script reads the page, and what m_connues.Nouvelles returns is
 * added to the identity list, whose rows can be written to the database or copied into the import
 * assistant. The two captions hold the names last taken from the card, and comparing them with the
 * card tells when the link lists must be reloaded. The identity list and m_connues describe the
 * same set and are emptied together. Loads and script results arrive later through callbacks, so
 * nothing can be read straight after a navigation.
 */
#include "import/FormNewWeb.h"

#include "companies/NomsSocietes.h"
#include "core/BaseDonnees.h"
#include "core/BoitesEcrans.h"
#include "core/Fenetres.h"
#include "core/Fichiers.h"
#include "core/Lanceur.h"
#include "core/MessageBox.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/Principale.h"
#include "core/Traduction.h"
#include "import/LiensCapture.h"
#include "import/NavigateurCapture.h"
#include "import/NomsImport.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineScript>

namespace {

namespace N = NomsImport::FormNewWeb;

// In pixels. The left column keeps this width and the browser side takes whatever the window
// gains.
constexpr int kLargeurColonne = 300;

QLabel* Libelle(QWidget* parent, const char* nom, const QString& texte, const char* police = nullptr) {
  auto* libelle = new QLabel(texte, parent);
  libelle->setObjectName(QString::fromUtf8(nom));
  if (police) {
    // font() gives read-only access, so the family is changed on a copy that is then set back.
    // Without police the label keeps its inherited font.
    QFont f = libelle->font();
    f.setFamily(QString::fromLatin1(police));
    libelle->setFont(f);
  }
  return libelle;
}

QListWidget* ListeLiensVide(QWidget* parent, const char* nom) {
  auto* liste = new QListWidget(parent);
  liste->setObjectName(QString::fromLatin1(nom));
  QFont f = liste->font();
  f.setFamily(QStringLiteral("Verdana"));
  liste->setFont(f);
  return liste;
}

LibelleLien* Lien(QWidget* parent, const char* nom, const QString& texte) {
  auto* lien = new LibelleLien(texte, parent);
  // Read as UTF-8, because names such as "IntégrerTout" carry an accent that a Latin-1 reading
  // would turn into two wrong characters. Bouton does the same for "Précédent".
  lien->setObjectName(QString::fromUtf8(nom));
  lien->setCursor(Qt::PointingHandCursor);
  QFont f = lien->font();
  f.setUnderline(true);
  lien->setFont(f);
  lien->setStyleSheet(QStringLiteral("color: #1f4e9c;"));
  return lien;
}

// The program's own script: the address and the body text of the page and
// of each frame it may read (those of the same site), as [address, text]
// pairs.
const QString kScriptTextes = QStringLiteral(
    "(function () { var r = [];"
    " function lire(w) { try { r.push([String(w.location.href), w.document.body ? w.document.body.innerText : '']);"
    " for (var i = 0; i < w.frames.length; i++) lire(w.frames[i]); } catch (e) {} }"
    " lire(window); return r; })()");

QPushButton* Bouton(QWidget* parent, const char* nom, const QString& texte) {
  auto* bouton = new QPushButton(texte, parent);
  bouton->setObjectName(QString::fromUtf8(nom));
  // In a dialog an auto-default button would answer Enter, which here belongs to the address box
  // and OK_Click.
  bouton->setAutoDefault(false);
  return bouton;
}

}  // namespace

FormNewWeb::FormNewWeb(QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromLatin1(N::Nom));
  setWindowTitle(QStringLiteral("Exploration Internet"));
  // The engine is prepared before Construire, which creates the web view.
  PreparerMoteurWeb();
  PreparerFenetreHoteWeb(*this);
  Construire();
  m_navigateur->Naviguer(QStringLiteral("about:blank"));
  // Needs the widgets to exist, so it comes after Construire.
  TraduireForm(this);
  ChargerLiens();
  m_adresse->setText(PageAccueil());
  // The agent is passed explicitly because this navigation is the window's own and not one typed
  // by the user.
  m_navigateur->Naviguer(m_adresse->text(), AgentCapture());
}

void FormNewWeb::Construire() {
  auto* colonne = new QFrame(this);
  colonne->setObjectName(QStringLiteral("NouveauCadre1"));
  colonne->setFixedWidth(kLargeurColonne);
  auto* gauche = new QVBoxLayout(colonne);
  gauche->addWidget(Libelle(colonne, "Label1_0", QStringLiteral("Exploration Internet")));
  gauche->addWidget(Libelle(colonne, "Label1_1", QStringLiteral("Informations concernant la société")));
  m_raisonSociale = Libelle(colonne, N::RaisonSociale, QString(), "Arial Narrow");
  gauche->addWidget(m_raisonSociale);
  m_liensSociete = ListeLiensVide(colonne, N::ListeLiens);
  gauche->addWidget(m_liensSociete, 1);
  auto* contenu = Lien(colonne, "Label1_2", QStringLiteral("Informations concernant le contact principal"));
  // This caption keeps the click and the hand cursor of a link but loses the underline and the
  // colour set by Lien, so it looks like the captions around it.
  contenu->setFont(QFont());
  contenu->setStyleSheet(QString());
  gauche->addWidget(contenu);
  m_nomContact = Libelle(colonne, N::NomContact, QString(), "Arial Narrow");
  gauche->addWidget(m_nomContact);
  m_liensContact = ListeLiensVide(colonne, N::ListeLiens2);
  gauche->addWidget(m_liensContact, 1);
  gauche->addWidget(Libelle(colonne, "Label1_3", QStringLiteral("Contacts identifiés dans la page en cours")));
  LibelleLien* selectionner = Lien(colonne, "SelectionnerTout", QStringLiteral("Sélectionner toutes les identités"));
  LibelleLien* integrer = Lien(colonne, "IntégrerTout", QStringLiteral("Intégrer les identités sélectionnées"));
  LibelleLien* vider = Lien(colonne, "ViderListe", QStringLiteral("Vider la liste"));
  for (QWidget* w : {static_cast<QWidget*>(selectionner), static_cast<QWidget*>(integrer), static_cast<QWidget*>(vider)})
    gauche->addWidget(w);
  m_identites = new QListWidget(colonne);
  m_identites->setObjectName(QString::fromLatin1(N::List3));
  // Clicks toggle rows one by one without Ctrl, and IntegrerTout_Click takes the rows left
  // selected.
  m_identites->setSelectionMode(QAbstractItemView::MultiSelection);
  // The spare height is shared 1, 1 and 2 between the three lists, so the identities get about
  // half of it.
  gauche->addWidget(m_identites, 2);

  auto* droite = new QVBoxLayout;
  auto* barre = new QHBoxLayout;
  QPushButton* precedent = Bouton(this, "Précédent", QStringLiteral("<"));
  QPushButton* suivant = Bouton(this, "Suivant", QStringLiteral(">"));
  QPushButton* accueil = Bouton(this, "BoutonAccueil", QStringLiteral("Accueil"));
  m_adresse = new QLineEdit(this);
  m_adresse->setObjectName(QString::fromLatin1(N::AdresseURL));
  QPushButton* ok = Bouton(this, "OK", QStringLiteral("Ok"));
  for (QWidget* w : {static_cast<QWidget*>(precedent), static_cast<QWidget*>(suivant), static_cast<QWidget*>(accueil)})
    barre->addWidget(w);
  barre->addWidget(m_adresse, 1);
  barre->addWidget(ok);
  droite->addLayout(barre);
  m_navigateur = new NavigateurCapture(this);
  m_navigateur->setObjectName(QString::fromLatin1(N::WebBrowser1));
  droite->addWidget(m_navigateur, 1);

  auto* fenetre = new QHBoxLayout(this);
  fenetre->setContentsMargins(0, 0, 4, 4);
  fenetre->addWidget(colonne);
  fenetre->addLayout(droite, 1);

  connect(ok, &QPushButton::clicked, this, &FormNewWeb::OK_Click);
  connect(m_adresse, &QLineEdit::returnPressed, this, &FormNewWeb::OK_Click);
  // Back and forward act on the view's own history; the address box catches up in PageChargee.
  connect(precedent, &QPushButton::clicked, m_navigateur, &QWebEngineView::back);
  connect(suivant, &QPushButton::clicked, m_navigateur, &QWebEngineView::forward);
  connect(accueil, &QPushButton::clicked, this, &FormNewWeb::Accueil_Click);
  connect(m_liensSociete, &QListWidget::itemClicked, this, &FormNewWeb::ListeLiens_Click);
  connect(m_liensContact, &QListWidget::itemClicked, this, &FormNewWeb::ListeLiens2_Click);
  // The signal's success flag is not taken, so PageChargee runs after a failed load as well.
  connect(m_navigateur, &QWebEngineView::loadFinished, this, &FormNewWeb::PageChargee);
  connect(selectionner, &LibelleLien::Clic, this, &FormNewWeb::SelectionnerTout_Click);
  connect(integrer, &LibelleLien::Clic, this, &FormNewWeb::IntegrerTout_Click);
  connect(vider, &LibelleLien::Clic, this, &FormNewWeb::ViderListe_Click);
  connect(contenu, &LibelleLien::Clic, this, &FormNewWeb::ContenuPage_Click);
  connect(m_identites, &QListWidget::itemDoubleClicked, this, &FormNewWeb::List3_DblClick);
}

void LibelleLien::mouseReleaseEvent(QMouseEvent* evenement) {
  QLabel::mouseReleaseEvent(evenement);
  // The position is relative to the label, so releasing the button outside it cancels the click.
  if (rect().contains(evenement->position().toPoint())) Q_EMIT Clic();
}

QString FormNewWeb::PageAccueil() {
  QString page = Principale::Texte(QStringLiteral("PageAccueilWeb")).trimmed();
  // The setting is trimmed first, so one made of blanks counts as empty and falls through to the
  // next choice.
  if (page.isEmpty()) page = Principale::SiteEditeur.trimmed();
  if (page.isEmpty()) return QStringLiteral("about:blank");
  if (!page.contains(QStringLiteral("://")) && !page.startsWith(QStringLiteral("about:"), Qt::CaseInsensitive))
    page.prepend(QStringLiteral("http://"));
  return page;
}

QByteArray FormNewWeb::AgentCapture() { return Principale::Texte(QStringLiteral("UserAgentCapture")).trimmed().toUtf8(); }

void FormNewWeb::Naviguer(const QString& adresse, const QString& entete) {
  // Only the start of entete is looked at. Whatever agent the caller wrote after "User-Agent" is
  // not used: the one from the settings is sent, and without that header an empty one is passed.
  const bool avecAgent = entete.trimmed().startsWith(QStringLiteral("User-Agent"), Qt::CaseInsensitive);
  m_navigateur->Naviguer(adresse, avecAgent ? AgentCapture() : QByteArray());
}

void FormNewWeb::OuvrirAdresse(const QString& adresse) {
  // Sent by the card of a company shown: its captions and links.
  RafraichirLibelles();
  m_adresse->setText(adresse);
  m_navigateur->Naviguer(adresse, AgentCapture());
}

void FormNewWeb::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  RafraichirLibelles();
}

void FormNewWeb::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  // ActivationChange is sent both when the window gains and when it loses the activation;
  // isActiveWindow keeps the gain.
  if (evenement->type() == QEvent::ActivationChange && isActiveWindow()) RafraichirLibelles();
}

bool FormNewWeb::event(QEvent* evenement) {
  // Inside the main window's frame the window is not activated itself: its
  // frame's activation brings it forward.
  if (evenement->type() == QEvent::WindowActivate) RafraichirLibelles();
  return QWidget::event(evenement);
}

void FormNewWeb::RafraichirLibelles() {
  const LiensCapture::Carte carte = LiensCapture::Carte::DeLaFiche();
  // Compared before the captions are overwritten, since afterwards they would always match. One
  // activation can reach this method several times, and loading the links opens the database, so
  // it is done on a change of name only.
  const bool autre = carte.raisonSociale != m_raisonSociale->text() || carte.nomContact != m_nomContact->text();
  m_raisonSociale->setText(carte.raisonSociale);
  m_nomContact->setText(carte.nomContact);
  if (autre) ChargerLiens();
}

void FormNewWeb::ChargerLiens() {
  // Cleared before the early returns, so a card without company name, or a database that does not
  // open, leaves both lists empty and not filled with the previous card's links.
  m_liensSociete->clear();
  m_liensContact->clear();
  const LiensCapture::Carte carte = LiensCapture::Carte::DeLaFiche();
  if (carte.raisonSociale.isEmpty()) return;
  const std::shared_ptr<Base> base = OuvrirBase();
  if (!base) return;
  const LiensCapture::Listes listes = LiensCapture::Charger(LiensCapture::LireLiens(*base), carte);
  m_liensSociete->addItems(listes.societe);
  m_liensContact->addItems(listes.contact);
}

// No capture agent is passed here, unlike for the home page. The link lists come through this
// method too, after putting their address in the box.
void FormNewWeb::OK_Click() { m_navigateur->Naviguer(m_adresse->text().trimmed()); }

void FormNewWeb::Accueil_Click() { m_navigateur->Naviguer(PageAccueil(), AgentCapture()); }

void FormNewWeb::ListeLiens_Click(QListWidgetItem* ligne) {
  if (!ligne) return;
  LiensCapture::Carte carte = LiensCapture::Carte::DeLaFiche();
  // The contact is the one displayed in the caption, even if the card has moved on since the last
  // refresh; the rest comes from the card as it is now.
  carte.nomContact = m_nomContact->text();
  m_adresse->setText(LiensCapture::AdresseSociete(ligne->text(), carte));
  OK_Click();
}

void FormNewWeb::ListeLiens2_Click(QListWidgetItem* ligne) {
  if (!ligne) return;
  LiensCapture::Carte carte = LiensCapture::Carte::DeLaFiche();
  carte.nomContact = m_nomContact->text();
  m_adresse->setText(LiensCapture::AdresseContact(ligne->text(), carte));
  OK_Click();
}

void FormNewWeb::PageChargee() {
  const QUrl adresse = m_navigateur->url();
  // The box follows redirections and history moves. A data: address carries the page's whole
  // content, so it is kept out of the box.
  if (adresse.isValid() && !adresse.isEmpty() && adresse.scheme() != u"data") m_adresse->setText(adresse.toString());
  // Capturing this relies on LireTextes, which drops the result once the screen is gone.
  LireTextes([this](const QList<QStringList>& textes) { AjouterIdentites(textes); });
}

void FormNewWeb::LireTextes(std::function<void(const QList<QStringList>&)> fin) {
  QPointer<FormNewWeb> ecran(this);
  // The application world shares the page's document but not its JavaScript variables, so the
  // script's names cannot collide with those of the page.
  m_navigateur->page()->runJavaScript(kScriptTextes, QWebEngineScript::ApplicationWorld,
                                      [ecran, fin = std::move(fin)](const QVariant& resultat) {
                                        // The answer can come after the window has been destroyed;
                                        // the QPointer is then null and fin, which may use the
                                        // screen, is not called.
                                        if (!ecran) return;
                                        QList<QStringList> textes;
                                        // A script without result gives an empty list here, and
                                        // fin is still called with no texts.
                                        for (const QVariant& paire : resultat.toList()) {
                                          const QStringList p = paire.toStringList();
                                          // Guarantees the two elements that the receivers read
                                          // with at(0) and at(1) without checking.
                                          if (p.size() == 2) textes << p;
                                        }
                                        fin(textes);
                                      });
}

void FormNewWeb::AjouterIdentites(const QList<QStringList>& textes) {
  for (const QStringList& texte : textes) {
    const QUrl adresse(texte.at(0));
    // Blank frames and data: pages are passed over; file is accepted so that a page opened from
    // the disk is read too.
    if (adresse.scheme() != u"http" && adresse.scheme() != u"https" && adresse.scheme() != u"file") continue;
    m_identites->addItems(m_connues.Nouvelles(CaptureIdentites::Identites(CaptureIdentites::TextePage(texte.at(0), texte.at(1)))));
  }
}

void FormNewWeb::SelectionnerTout_Click() {
  if (m_identites->count() == 0) {
    AfficherMessage(CaptureIdentites::kPasDeContact, 0);
    return;
  }
  m_identites->selectAll();
}

void FormNewWeb::IntegrerTout_Click() {
  if (m_identites->count() == 0) {
    AfficherMessage(CaptureIdentites::kPasDeContact, 0);
    return;
  }
  {
    // The block releases this pointer to the database before FermerConnexion is called below.
    const std::shared_ptr<Base> base = OuvrirBase();
    for (int i = 0; base && i < m_identites->count(); ++i) {
      const QListWidgetItem* ligne = m_identites->item(i);
      // A text of exactly kLongueurMin characters is skipped too; at least one more is needed.
      if (!ligne->isSelected() || ligne->text().size() <= CaptureIdentites::kLongueurMin) continue;
      // The company is the part before the first semicolon: "Alpha;Beta;Gamma" shows "Alpha", cut
      // at 50 characters. When this differs from the card's name, the next RafraichirLibelles
      // restores the caption and reloads the links.
      m_raisonSociale->setText(ligne->text().section(u';', 0, 0).left(50));
      static_cast<void>(CaptureIdentites::IntegrerIdentite(*base, ligne->text()));
    }
  }
  FermerConnexion();
  Fichiers::ViderCache();
  // Called last, once the connection is closed and the cache emptied, so that the company list is
  // rebuilt after the new records are in.
  Fenetres::Appeler(QString::fromLatin1(NomsSocietes::FormProspect::Nom), NomsSocietes::FormProspect::InitListe);
  m_identites->clear();
  m_connues.Vider();
}

void FormNewWeb::ViderListe_Click() {
  m_identites->clear();
  // Has to go with the clearing of the list: identities still held as known would not be listed
  // again when their page is reloaded.
  m_connues.Vider();
}

void FormNewWeb::List3_DblClick(QListWidgetItem* ligne) {
  if (!ligne) return;
  // The first press of the double click has already toggled the row, so toggling it again leaves
  // its selection as it was before.
  ligne->setSelected(!ligne->isSelected());
  const QString assistant = QString::fromLatin1(NomsImport::FormAssistImportSoc::Nom);
  QWidget* ecran = Fenetres::AuPremierPlan(assistant);
  if (!ecran) return;
  // -1 ticks no source, and Frame3 goes to 560 twips from the left, about 37 pixels at 96 dpi. The
  // assistant has to be open by then, hence the AuPremierPlan above.
  Fenetres::Appeler(assistant, NomsImport::FormAssistImportSoc::PreparerSource, -1, 3, 560);
  const CaptureIdentites::PourAssistant a = CaptureIdentites::VersAssistant(ligne->text());
  // The names are those by which BoitesEcrans::Ecrire looks up the assistant's boxes, so a box
  // renamed there must be renamed here. The category is a constant; the other values come from the
  // row.
  const std::pair<const char*, QString> boites[] = {
      {"RaisonSociale", a.raisonSociale}, {"Prenom", a.prenom},       {"Nom", a.nom},     {"Fonction", a.fonction},
      {"Adresse1", a.adresse1},           {"CP", a.cp},               {"Ville", a.ville}, {"Telephone", a.telephone},
      {"Email", a.email},                 {"SiteWeb", a.siteWeb},     {"Categorie", CaptureIdentites::kCategorie}};
  for (const auto& [nom, valeur] : boites) BoitesEcrans::Ecrire(ecran, QString::fromLatin1(nom), valeur);
}

void FormNewWeb::ContenuPage_Click() {
  LireTextes([](const QList<QStringList>& textes) {
    if (textes.isEmpty()) return;
    // The script stores the window's own text before it goes down into the frames, so the first
    // pair is the main page.
    const QString chemin = CaptureIdentites::EcrireContenu(CaptureIdentites::TextePage(textes.at(0).at(0), textes.at(0).at(1)));
    if (!chemin.isEmpty()) LanceurCourant().OuvrirAvecBureau(chemin);
  });
}

QWidget* NouvelEcranCapture() { return new FormNewWeb; }
