#include "templates/FormGenerDoc.h"

#include "companies/NomsSocietes.h"
#include "core/BoitesEcrans.h"
#include "core/ContexteEcrans.h"
#include "core/Fenetres.h"
#include "core/Principale.h"
#include "platform/Twips.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/CadreTraitementTexte.h"
#include "templates/ControlesModeles.h"
#include "templates/DocumentModeleTx.h"
#include "core/HoteEditeurHtml.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "templates/HoteDocument.h"
#include "templates/ImpressionTx.h"
#include "templates/InsertionImages.h"
#include "templates/MenusTx.h"
#include "templates/NomsModeles.h"
#include "templates/ToolBarCustom.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

namespace {

const QColor kGrisBureau(201, 201, 201);
const QColor kBleuBarre(51, 85, 170);
constexpr int kGaucheDroite = 3840;
constexpr int kHauteurActions = 4680;
constexpr int kLargeurColonne = 3600;

using namespace ControlesModeles;

// A label or a picture of that name that acts as a button.
QLabel* Cliquable(QWidget* parent, const QString& nom, std::function<void()> action) {
  auto* etiquette = new LabelBouton(QString(), parent, std::move(action));
  etiquette->setObjectName(nom);
  return etiquette;
}

QIcon Icone(const QWidget* w, const char* theme, QStyle::StandardPixmap secours) {
  return QIcon::fromTheme(QString::fromLatin1(theme), w->style()->standardIcon(secours));
}

}  // namespace

FormGenerDoc::FormGenerDoc(std::unique_ptr<HoteEditeurHtml> hote, QWidget* parent) : QWidget(parent) {
  setObjectName(NomsModeles::FormGenerDoc::Nom);
  setWindowTitle(QStringLiteral("Génération de documents"));
  if (hote) {
    m_hote = std::move(hote);
  } else {
    PreparerMoteurWeb();
    auto web = std::make_unique<HoteEditeurHtmlWeb>(this);
    m_vueHtml = web->Vue();
    m_hote = std::move(web);
  }
  // Without the web view the HTML view is an empty frame of its size.
  if (!m_vueHtml) m_vueHtml = new QFrame(this);
  m_vueHtml->setObjectName(QStringLiteral("CKEditor"));
  m_vueHtml->hide();
  m_cadreTx = new CadreTraitementTexte(this);
  m_cadreTx->setObjectName(QStringLiteral("CadreTx"));
  m_logique = std::make_unique<GenerationDocument>(*this, m_cadreTx->Document(), *m_hote);
  m_dialogue = std::make_unique<DialogueImprimanteQt>(this);
  Construire();

  // Loading: the window's place on the screen, then the captions and the list.
  const QRect ecran = QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect();
  const int largeur = std::max(Twips::DepuisPixels(ecran.width()) - 2000, 9000);
  const int hauteur = std::max(Twips::DepuisPixels(ecran.height()) - 2000, 7000);
  setGeometry(Twips::Rectangle(1000, 750, largeur, hauteur));
  m_societe->setText(Contexte::Societe().RaisonSociale());
  m_contact->setText(m_logique->NomContact().toString());
  ChargerListeModeles();
  Form_Resize();
}

FormGenerDoc::~FormGenerDoc() = default;

DocumentTx& FormGenerDoc::Document() { return m_cadreTx->Document(); }

void FormGenerDoc::Construire() {
  ConstruireBarreHaut();
  ConstruireListe();
  ConstruireActions();
  ConstruireMenus();
  // The grey of the area around the page, behind the word-processor frame.
  setStyleSheet(QStringLiteral("FormGenerDoc { background: rgb(%1, %2, %3); } QFrame#NouveauCadre1, QFrame#NouveauCadre3 "
                               "{ background: white; }")
                    .arg(kGrisBureau.red())
                    .arg(kGrisBureau.green())
                    .arg(kGrisBureau.blue()));
  setAttribute(Qt::WA_StyledBackground);
  ToolBarCustom::PeindreFondToolbar(m_cadreTx->TBMenuTx(), Qt::white, 1);
  m_cadreTx->Imprimer = [this] { ImprimerDocument(); };
  m_cadreTx->ShowMenu = [this](const QString& legende) { ShowMenu(legende); };
  m_vueHtml->raise();
  m_file1 = new QListWidget(this);
  m_file1->setObjectName(QStringLiteral("File1"));
  m_file1->hide();
}

void FormGenerDoc::ConstruireBarreHaut() {
  m_barreHaut = new QFrame(this);
  m_barreHaut->setObjectName(QStringLiteral("CadreBleu3"));
  m_barreHaut->setStyleSheet(QStringLiteral("QFrame#CadreBleu3 { background: rgb(%1, %2, %3); } QLabel { color: white; }")
                                 .arg(kBleuBarre.red())
                                 .arg(kBleuBarre.green())
                                 .arg(kBleuBarre.blue()));
  m_nomModele = new QLabel(TexteGeneration::LibelleModele, m_barreHaut);
  m_nomModele->setObjectName(QStringLiteral("lblNomModele"));
  QFont gras = m_nomModele->font();
  gras.setBold(true);
  gras.setPointSizeF(gras.pointSizeF() * 1.3);
  m_nomModele->setFont(gras);
  auto* mef = new QToolButton(m_barreHaut);
  mef->setObjectName(QStringLiteral("MEF"));
  mef->setToolTip(QStringLiteral("Modifier le modèle"));
  mef->setIcon(Icone(this, "document-edit", QStyle::SP_FileDialogContentsView));
  mef->setAutoRaise(true);
  mef->setCursor(Qt::PointingHandCursor);
  connect(mef, &QToolButton::clicked, this, &FormGenerDoc::ModifierModele);
  auto* rs0 = new QLabel(QStringLiteral("Société sélectionnée :"), m_barreHaut);
  rs0->setObjectName(QStringLiteral("lbRS_0"));
  m_societe = new QLabel(m_barreHaut);
  m_societe->setObjectName(QStringLiteral("lbSelsoc"));
  auto* rs1 = new QLabel(QStringLiteral("Contact sélectionné :"), m_barreHaut);
  rs1->setObjectName(QStringLiteral("lbRS_1"));
  m_contact = new QLabel(m_barreHaut);
  m_contact->setObjectName(QStringLiteral("lblSelcontact"));
  auto* libelleFichier = new QLabel(QStringLiteral("Nom du fichier généré"), m_barreHaut);
  libelleFichier->setObjectName(QStringLiteral("lblNomFichier"));
  m_nomFichier = new QLineEdit(m_barreHaut);
  m_nomFichier->setObjectName(QStringLiteral("txtNomFichier"));
  for (QLabel* l : {m_societe, m_contact}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
}

void FormGenerDoc::ConstruireListe() {
  m_cadreListe = new QFrame(this);
  m_cadreListe->setObjectName(QStringLiteral("NouveauCadre3"));
  m_cadreListe->setFrameShape(QFrame::StyledPanel);
  // Both elements of the heading array run the word-processor command.
  auto* titre = Cliquable(m_cadreListe, QStringLiteral("Label5_0"), [this] { OuvrirDansWord(); });
  titre->setText(QStringLiteral("Modèles de documents"));
  QFont gras = titre->font();
  gras.setBold(true);
  titre->setFont(gras);
  Placer(titre, 120, 90, 2800, 300);
  auto* reinitialiser = new QToolButton(m_cadreListe);
  reinitialiser->setObjectName(QStringLiteral("Reinitialiser"));
  reinitialiser->setToolTip(QStringLiteral("Réinitialiser et actualiser la liste"));
  reinitialiser->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  reinitialiser->setAutoRaise(true);
  reinitialiser->setCursor(Qt::PointingHandCursor);
  Placer(reinitialiser, kLargeurColonne - 480, 30, 360, 360);
  connect(reinitialiser, &QToolButton::clicked, this, &FormGenerDoc::ChargerListeModeles);
  m_liste = new QListWidget(m_cadreListe);
  m_liste->setObjectName(QStringLiteral("ListeModelesGen"));
  connect(m_liste, &QListWidget::itemClicked, this, &FormGenerDoc::ListeModelesGen_Click);
}

void FormGenerDoc::ConstruireActions() {
  m_cadreActions = new QFrame(this);
  m_cadreActions->setObjectName(QStringLiteral("NouveauCadre1"));
  m_cadreActions->setFrameShape(QFrame::StyledPanel);
  auto* titre = new QLabel(QStringLiteral("Action"), m_cadreActions);
  titre->setObjectName(QStringLiteral("Label3"));
  QFont gras = titre->font();
  gras.setBold(true);
  titre->setFont(gras);
  Placer(titre, 120, 90, 2000, 300);

  struct Ligne {
    const char* image;
    const char* themeImage;
    QStyle::StandardPixmap secours;
    const char* legende;
    const char* texteLegende;
    const char* detail;
    const char* texteDetail;
    void (FormGenerDoc::*commande)();
  };
  const Ligne lignes[] = {
      {"ImgSavePdf", "document-save", QStyle::SP_DialogSaveButton, "ConvertirPDF", "Associer en PJ", "Label7",
       "Enregistre le document au format PDF.", &FormGenerDoc::AssocierEnPj},
      {"ImgOpenWord", "x-office-document", QStyle::SP_FileDialogContentsView, "Envoyer", "Ouvrir dans Word", "Label5_4",
       "Modifier dans votre traitement de texte", &FormGenerDoc::OuvrirDansWord},
      {"ImgImpr", "document-print", QStyle::SP_FileDialogDetailedView, "Imprimer", "Imprimer", "Label4",
       "Impression locale avec aperçu", &FormGenerDoc::AfficherApercu},
      {"ImgSendByMail", "mail-send", QStyle::SP_ArrowRight, "lblSendByMail", "Envoyer par email", "lblSendDetail",
       "Envoie le document par email au format PDF", &FormGenerDoc::envoyerparemail},
  };
  int haut = 480;
  for (const Ligne& ligne : lignes) {
    const auto commande = [this, c = ligne.commande] { (this->*c)(); };
    auto* image = Cliquable(m_cadreActions, QString::fromLatin1(ligne.image), commande);
    image->setPixmap(Icone(this, ligne.themeImage, ligne.secours).pixmap(Twips::VersPixels(480)));
    Placer(image, 120, haut, 540, 540);
    auto* legende = Cliquable(m_cadreActions, QString::fromLatin1(ligne.legende), commande);
    legende->setText(QString::fromUtf8(ligne.texteLegende));
    legende->setFont(gras);
    Placer(legende, 780, haut, kLargeurColonne - 900, 300);
    auto* detail = Cliquable(m_cadreActions, QString::fromLatin1(ligne.detail), commande);
    detail->setText(QString::fromUtf8(ligne.texteDetail));
    detail->setWordWrap(true);
    detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Placer(detail, 780, haut + 300, kLargeurColonne - 900, 600);
    if (QByteArrayView(ligne.image) == "ImgSavePdf") {
      m_formatPj = detail;
      m_commandesPdf << image;
      // The picture shown in its place for HTML documents.
      auto* html = Cliquable(m_cadreActions, QStringLiteral("ImgSavePJHTML"), commande);
      html->setPixmap(Icone(this, "text-html", QStyle::SP_FileLinkIcon).pixmap(Twips::VersPixels(480)));
      Placer(html, 120, haut, 540, 540);
      html->hide();
    }
    if (QByteArrayView(ligne.image) == "ImgSendByMail") m_commandesPdf << image << legende << detail;
    haut += 1020;
  }
}

void FormGenerDoc::ConstruireMenus() {
  DocumentModeleTx& operations = m_cadreTx->Operations();
  MenusTx::CommandesEcran commandes;
  commandes.OuvrirFichier = [&operations] { operations.OuvrirFichier(QString()); };
  commandes.ImprimerDocument = [this] { ImprimerDocument(); };
  commandes.AfficherApercu = [this] { AfficherApercu(); };
  commandes.InsererImage = [this] { InsertionImages::TxInsererImage(Document(), ChoisirImage); };
  m_menusTx = new MenusTx(*this, *m_cadreTx, MenusTx::Ecran::Document, commandes);
}

QMenu* FormGenerDoc::MenuDe(const QString& legende) const { return m_menusTx->MenuDe(legende); }

void FormGenerDoc::ShowMenu(const QString& legende) { m_menusTx->ShowMenu(legende); }

void FormGenerDoc::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Form_Resize();
}

void FormGenerDoc::Form_Resize() {
  const int largeur = Twips::DepuisPixels(width());
  const int hauteur = Twips::DepuisPixels(height());
  // The template list over the action panel, down the left.
  const int hauteurListe = std::max(hauteur - kHauteurActions - 360, 0);
  Placer(m_cadreListe, 120, 120, kLargeurColonne, hauteurListe);
  Placer(m_liste, 60, 420, kLargeurColonne - 120, hauteurListe - 345 - 120);
  Placer(m_cadreActions, 120, Bas(m_cadreListe) + 120, kLargeurColonne, kHauteurActions);

  // The top bar, then the document, down the right.
  const int largeurDroite = largeur - kGaucheDroite - 300;
  Placer(m_barreHaut, kGaucheDroite, 120, largeurDroite, 1020);
  const int champ = std::min(6000, std::max(largeurDroite / 3, 0));
  Placer(m_nomModele, 150, 90, std::max(largeurDroite - champ - 1200, 0), 420);
  Placer(m_barreHaut->findChild<QWidget*>(QStringLiteral("MEF")), std::max(largeurDroite - champ - 900, 0), 60, 420, 420);
  Placer(m_barreHaut->findChild<QWidget*>(QStringLiteral("lbRS_0")), 150, 600, 2400, 300);
  Placer(m_societe, 2600, 600, std::max(largeurDroite - champ - 2700, 0) / 2, 300);
  const int gaucheContact = 2600 + std::max(largeurDroite - champ - 2700, 0) / 2 + 120;
  Placer(m_barreHaut->findChild<QWidget*>(QStringLiteral("lbRS_1")), gaucheContact, 600, 2300, 300);
  Placer(m_contact, gaucheContact + 2350, 600, std::max(largeurDroite - champ - gaucheContact - 2500, 0), 300);
  Placer(m_barreHaut->findChild<QWidget*>(QStringLiteral("lblNomFichier")), largeurDroite - champ - 150, 90, champ, 300);
  Placer(m_nomFichier, largeurDroite - champ - 150, 450, champ, 390);

  const int hautDocument = Bas(m_barreHaut) + 75;
  Placer(m_cadreTx, kGaucheDroite, hautDocument, largeurDroite, hauteur - hautDocument - 120 - 60);
  Placer(m_vueHtml, kGaucheDroite, hautDocument, largeurDroite, hauteur - hautDocument - 300);
}

void FormGenerDoc::ChargerListeModeles() {
  m_liste->clear();
  m_liste->addItems(ListeModelesDocuments());
}

void FormGenerDoc::ListeModelesGen_Click(QListWidgetItem* element) {
  if (!element) return;
  m_logique->ChoisirModele(element->text());
  RendreModele(false);
}

void FormGenerDoc::PreparerGeneration(const QVariantMap& etat) {
  namespace G = NomsModeles::FormGenerDoc;
  const auto valeur = [&etat](const char* nom) { return etat.constFind(QString::fromLatin1(nom)); };
  if (auto v = valeur(G::NumSoc); v != etat.cend()) DefinirNumSoc(*v);
  if (auto v = valeur(G::NumContact); v != etat.cend()) DefinirNumContact(*v);
  if (auto v = valeur(G::NomContact); v != etat.cend()) DefinirNomContact(*v);
  if (auto v = valeur(G::NomModeleChoisi); v != etat.cend()) DefinirNomModeleChoisi(*v);
  if (auto v = valeur(G::NumFinance); v != etat.cend()) DefinirNumFinance(v->toInt());
  if (auto v = valeur(G::SuffixeNomFichier); v != etat.cend()) DefinirSuffixeNomFichier(v->toString());
}

void FormGenerDoc::ChoisirModele(int numSoc, int numContact, const QString& nomModele) {
  DefinirNumSoc(numSoc);
  DefinirNumContact(numContact);
  DefinirNomModeleChoisi(nomModele);
}

void FormGenerDoc::RendreModele(bool forcerHtml) {
  m_logique->RendreModele(forcerHtml);
  m_cadreTx->ActualiserBarreTx();
}

DocumentGenere FormGenerDoc::EtatDocument() {
  DocumentGenere etat;
  etat.document = &Document();
  etat.numSoc = m_logique->NumSoc();
  etat.numContact = m_logique->NumContact();
  etat.nomModeleChoisi = m_logique->NomModeleChoisi().toString();
  etat.nomFichier = m_nomFichier->text();
  etat.contenuHtml = m_logique->ContenuFusionne();
  etat.titreApercu = m_liste->currentItem() ? m_liste->currentItem()->text() : QString();
  return etat;
}

void FormGenerDoc::DefinirDialogueImprimante(std::unique_ptr<DialogueImprimante> dialogue) {
  m_dialogue = std::move(dialogue);
}

void FormGenerDoc::AssocierEnPj() {
  if (m_logique->TypeDocGenere() == 0) SortiesDocument::SaveAsHtml(EtatDocument());
  else if (m_logique->TypeDocGenere() == 1) SortiesDocument::ImgSavePdf(EtatDocument(), false);
}

void FormGenerDoc::OuvrirDansWord() { SortiesDocument::OuvrirDansWord(EtatDocument()); }
// The HTML view over the document means HTML mode.
void FormGenerDoc::AfficherApercu() { HoteDocument::AfficherApercu(EtatDocument(), m_vueHtml->isHidden(), *m_hote, this); }
void FormGenerDoc::envoyerparemail() { SortiesDocument::envoyerparemail(EtatDocument()); }
void FormGenerDoc::ImprimerDocument() { SortiesDocument::ImprimerDocument(Document(), *m_dialogue, windowTitle()); }

void FormGenerDoc::ModifierModele() {
  QWidget* editeur = Fenetres::AuPremierPlan(NomsModeles::FormNewModeles::Nom);
  if (editeur) {
    BoitesEcrans::Ecrire(editeur, NomsModeles::FormNewModeles::NumSoc, m_logique->NumSoc().toString());
    BoitesEcrans::Ecrire(editeur, NomsModeles::FormNewModeles::NumContact, m_logique->NumContact().toString());
  }
  Principale::DefinirEcranEnCours(QStringLiteral("8"));
  // Unloaded once the click that asks for it has returned.
  QTimer::singleShot(0, [] { Fenetres::Decharger(NomsModeles::FormGenerDoc::Nom); });
}

QString FormGenerDoc::CkGetHtml() { return EditeurHtml::CkGetHtml(*m_hote); }
void FormGenerDoc::CkSetHtml(const QString& html) { EditeurHtml::CkSetHtml(*m_hote, html); }
bool FormGenerDoc::TxloadTx(const QString& rtf) { return m_logique->TxloadTx(rtf); }
bool FormGenerDoc::TxLoadHTML(const QString& html) { return m_logique->TxLoadHTML(html); }
QString FormGenerDoc::TxGetTx() { return m_cadreTx->Operations().TxGetTx().value_or(QString()); }
QString FormGenerDoc::TxGetHtml() { return m_cadreTx->Operations().TxGetHtml().value_or(QString()); }
void FormGenerDoc::TxClearTX() { m_cadreTx->Operations().TxClearTX(); }

void FormGenerDoc::AfficherNomModele(const QString& nom) { m_nomModele->setText(nom); }
void FormGenerDoc::DefinirNomFichier(const QString& nom) { m_nomFichier->setText(nom); }

void FormGenerDoc::AfficherCommandesPdf(bool visible) {
  for (QWidget* w : m_commandesPdf) w->setVisible(visible);
  if (auto* html = m_cadreActions->findChild<QWidget*>(QStringLiteral("ImgSavePJHTML"))) html->setVisible(!visible);
}

void FormGenerDoc::DefinirFormatPj(const QString& texte) { m_formatPj->setText(texte); }

void FormGenerDoc::AfficherVueHtml(bool visible) {
  m_vueHtml->setVisible(visible);
  if (visible) m_vueHtml->raise();
}

void FormGenerDoc::NaviguerVueHtml(const QString& fichier) {
  m_navigations << fichier;
  if (auto* web = dynamic_cast<HoteEditeurHtmlWeb*>(m_hote.get())) web->Naviguer(QUrl::fromLocalFile(fichier));
}

void FormGenerDoc::AfficherSociete(const QString& nom) { m_societe->setText(nom); }
void FormGenerDoc::AfficherContact(const QString& nom) { m_contact->setText(nom); }

void FormGenerDoc::Sablier(bool actif) {
  m_sablier = std::max(m_sablier + (actif ? 1 : -1), 0);
  if (m_sablier) setCursor(Qt::WaitCursor);
  else unsetCursor();
}
