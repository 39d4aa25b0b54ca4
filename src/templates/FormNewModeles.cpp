#include "templates/FormNewModeles.h"
#include "core/ContexteEcrans.h"
#include "core/DeclenchementProcessus.h"

#include "core/Fenetres.h"
#include "core/HoteEditeurHtml.h"
#include "core/HoteEditeurHtmlWeb.h"
#include "core/MessageBox.h"
#include "core/MiroirBoites.h"
#include "core/ContexteEcrans.h"
#include "core/PagesModeles.h"
#include "core/Principale.h"
#include "platform/Environnement.h"
#include "platform/Twips.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/CadreTraitementTexte.h"
#include "templates/CatalogueVariables.h"
#include "templates/ControlesModeles.h"
#include "templates/DocumentModeleTx.h"
#include "templates/HoteDocument.h"
#include "templates/ImpressionTx.h"
#include "templates/InsertionImages.h"
#include "templates/MenusTx.h"
#include "templates/NomsModeles.h"
#include "templates/SortiesDocument.h"
#include "templates/SurfaceModeleTx.h"
#include "templates/ToolBarCustom.h"
#include "templates/VariablesEditeur.h"
#include "shell/NomsShell.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEngineView>

namespace {

constexpr int kRoleCle = Qt::UserRole;
const QColor kCouleurGroupe(238, 96, 0);
const QColor kCouleurModele(51, 85, 170);

using namespace ControlesModeles;

// A picture that acts as a button, from the style's standard pictures.
LabelBouton* ImageBouton(QStyle::StandardPixmap image, QWidget* parent, std::function<void()> action) {
  auto* bouton = new LabelBouton(QString(), parent, std::move(action));
  bouton->setPixmap(parent->style()->standardIcon(image).pixmap(Twips::VersPixels(240), Twips::VersPixels(240)));
  return bouton;
}

// The variable list's rows within its width, never scrolled sideways: a
// variable shows its caption at the left and its token at the right, the
// caption ending in "…" where both do not fit; a group's title is centred.
// A row cut so shows whole under the pointer.
class LignesVariables : public QStyledItemDelegate {
 public:
  explicit LignesVariables(QListView* liste) : QStyledItemDelegate(liste), m_liste(liste) {
    liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste->setWordWrap(false);
    liste->setResizeMode(QListView::Adjust);
  }

  // A row's caption and token: the token is what follows the last TAB or
  // run of blanks, when it is a "#...#" field; a group's title has none.
  struct Parties {
    QString libelle;
    QString jeton;
  };
  static Parties Decouper(const QString& texte) {
    static const QRegularExpression kSeparation(QStringLiteral("(\\t|\\s{2,})(?!.*(\\t|\\s{2,}))"));
    const QRegularExpressionMatch trouve = kSeparation.match(texte);
    if (!trouve.hasMatch()) return {texte.trimmed(), QString()};
    const QString jeton = texte.mid(trouve.capturedEnd()).trimmed();
    if (!jeton.startsWith(u'#')) return {texte.trimmed(), QString()};
    return {texte.left(trouve.capturedStart()).trimmed(), jeton};
  }

  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const Parties parties = Decouper(opt.text);
    opt.text.clear();
    const QWidget* vue = opt.widget;
    QStyle* style = vue ? vue->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, peintre, vue);
    const QRect zone = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, vue).adjusted(kMarge, 0, -kMarge, 0);
    const QPalette::ColorGroup groupe = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                        : (opt.state & QStyle::State_Active)  ? QPalette::Normal
                                                                              : QPalette::Inactive;
    peintre->save();
    peintre->setFont(opt.font);
    peintre->setPen(opt.palette.color(groupe, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const QFontMetrics& mesure = opt.fontMetrics;
    if (parties.jeton.isEmpty()) {
      peintre->drawText(zone, Qt::AlignCenter, mesure.elidedText(parties.libelle, Qt::ElideRight, zone.width()));
    } else {
      const QString jeton = mesure.elidedText(parties.jeton, Qt::ElideMiddle, zone.width() * 2 / 3);
      const int largeurJeton = mesure.horizontalAdvance(jeton);
      peintre->drawText(zone, Qt::AlignRight | Qt::AlignVCenter, jeton);
      const QRect gauche = zone.adjusted(0, 0, -(largeurJeton + kEcart), 0);
      peintre->drawText(gauche, Qt::AlignLeft | Qt::AlignVCenter,
                        mesure.elidedText(parties.libelle, Qt::ElideRight, gauche.width()));
    }
    peintre->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize taille = QStyledItemDelegate::sizeHint(option, index);
    taille.setWidth(qMin(taille.width(), m_liste->viewport()->width()));
    return taille;
  }
  bool helpEvent(QHelpEvent* evenement, QAbstractItemView* vue, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (evenement->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(evenement, vue, option, index);
    const Parties parties = Decouper(index.data(Qt::DisplayRole).toString());
    const QString entier = parties.jeton.isEmpty() ? parties.libelle : parties.libelle + QStringLiteral("    ") + parties.jeton;
    const int place = m_liste->visualRect(index).width() - 4 * kMarge - kEcart;
    if (option.fontMetrics.horizontalAdvance(entier) > place)
      QToolTip::showText(evenement->globalPos(), entier, vue, vue->visualRect(index));
    else
      QToolTip::hideText();
    return true;
  }

 private:
  static constexpr int kMarge = 2;
  static constexpr int kEcart = 8;
  QListView* m_liste;
};

}  // namespace

FormNewModeles::FormNewModeles(std::unique_ptr<HoteEditeurHtml> hote, std::unique_ptr<SurfaceModeleTx> surface,
                               QWidget* parent)
    : QWidget(parent) {
  setObjectName(NomsModeles::FormNewModeles::Nom);
  setWindowTitle(QStringLiteral("Gestion des modèles de documents"));
  resize(Twips::VersPixels(18900), Twips::VersPixels(12615));
  if (hote) {
    m_hote = std::move(hote);
  } else {
    PreparerMoteurWeb();
    auto web = std::make_unique<HoteEditeurHtmlWeb>(this);
    web->Vue()->setObjectName(QStringLiteral("CKEditor"));
    m_vueHtml = web->Vue();
    connect(web.get(), &HoteEditeurHtmlWeb::PageChargee, this, [this](bool reussi) {
      if (reussi) PageChargee();
    });
    m_hote = std::move(web);
  }
  if (!m_vueHtml) {
    // Without the web view the page area stays an empty frame of its size.
    m_vueHtml = new QFrame(this);
    m_vueHtml->setObjectName(QStringLiteral("CKEditor"));
  }
  m_cadreTx = new CadreTraitementTexte(this);
  m_cadreTx->setObjectName(QStringLiteral("CadreTx"));
  if (surface) m_tx = std::move(surface);
  else m_tx = std::make_unique<SurfaceModeleTxCadre>(*m_cadreTx);
  m_editeur = std::make_unique<EditeurModeles>(*this, *m_hote, *m_tx);
  Construire();
  // What the merges read of the editor (the template's name) is kept in the
  // context model.
  MiroirBoites::Relier(this, Contexte::Modele());

  if (auto* web = dynamic_cast<HoteEditeurHtmlWeb*>(m_hote.get()))
    web->Naviguer(QUrl::fromLocalFile(PagesModeles::Chemin(QStringLiteral("editor.html"))));
  PlacerDansPrincipale();
  m_editeur->NewEmptyModel();
  m_editeur->ChargerListeModeles();
  CompleterListeVariables();
  Form_Resize();
}

void FormNewModeles::PlacerDansPrincipale() {
  const QWidget* principale = Fenetres::Instance(NomsShell::Principale::Nom);
  if (!principale) return;
  int hauteur = height();
  if (Twips::DepuisPixels(principale->height()) >= 5000) {
    const int bandeau = Fenetres::Demander(NomsShell::Principale::Nom, NomsShell::Principale::HauteurBandeau).toInt();
    hauteur = principale->height() - bandeau - Twips::VersPixels(400);
  }
  // Inside the main window's frame the child window, its own frame
  // included, takes the area's width: given the main window's width it ran
  // past the right edge and its close box was cut.
  if (auto* enveloppe = qobject_cast<QMdiSubWindow*>(parentWidget()); enveloppe && enveloppe->mdiArea()) {
    QWidget* hote = enveloppe->mdiArea()->viewport();
    int bas = hote->rect().height();
    // Never over the bottom bar: the window ends above it.
    const QRect barre =
        Fenetres::Demander(QString::fromLatin1(NomsShell::FormBasDePage::Nom), NomsShell::FormBasDePage::PlaceFenetre).toRect();
    if (!barre.isNull()) {
      const int haut = hote->mapFromGlobal(barre.topLeft()).y();
      if (haut > 0) bas = std::min(bas, haut);
    }
    enveloppe->setGeometry(0, 0, hote->rect().width(), std::min(hauteur, bas));
    return;
  }
  setGeometry(0, 0, principale->width(), hauteur);
}

FormNewModeles::~FormNewModeles() = default;

void FormNewModeles::Construire() {
  ConstruireBarreHaut();
  ConstruireColonne();

  m_cadreSujet = new QFrame(this);
  m_cadreSujet->setObjectName(QStringLiteral("CadreSujet"));
  m_cadreSujet->setFrameShape(QFrame::Box);
  m_labelSujet = new QLabel(QStringLiteral("Sujet"), this);
  m_labelSujet->setObjectName(QStringLiteral("LabelSujet"));
  m_sujet = new QLineEdit(this);
  m_sujet->setObjectName(QStringLiteral("Sujet"));
  m_sujet->setFrame(false);
  m_groupeHtml << m_vueHtml << m_sujet << m_labelSujet << m_cadreSujet;

  ConstruireTraitementTexte();
  ConstruireMenus();

  m_sms = new QPlainTextEdit(this);
  m_sms->setObjectName(QStringLiteral("SmsEditor"));
  m_compteurSms = new QLabel(QStringLiteral("0 Caractères - 0 SMS (160 car. = 1 SMS)"), this);
  m_compteurSms->setObjectName(QStringLiteral("lblSmsCounter"));
  connect(m_sms, &QPlainTextEdit::textChanged, this,
          [this] { m_compteurSms->setText(CompteurSms(m_sms->toPlainText())); });
  m_groupeSms = {m_sms, m_compteurSms};

  for (const char* nom : {NomsModeles::FormNewModeles::NumSoc, NomsModeles::FormNewModeles::NumContact}) {
    auto* cache = new QLineEdit(QStringLiteral("-1"), this);
    cache->setObjectName(QString::fromLatin1(nom));
    cache->hide();
  }
}

void FormNewModeles::ConstruireBarreHaut() {
  m_barreHaut = new QFrame(this);
  m_barreHaut->setObjectName(QStringLiteral("NewTB"));
  m_barreHaut->setAutoFillBackground(true);
  m_barreHaut->setStyleSheet(QStringLiteral("#NewTB { background: rgb(225, 234, 247); border: 1px solid rgb(160, 180, 210); }"));
  auto* type = new QLabel(QStringLiteral(" Type :"), m_barreHaut);
  type->setObjectName(QStringLiteral("Label5"));
  Placer(type, 1100, 420, 900, 240);
  m_types = new QButtonGroup(this);
  const struct {
    int index;
    const char* legende;
    int gauche;
    int largeur;
  } options[] = {{0, "E-mails", 2040, 1080}, {1, "Document ", 3120, 1200}, {3, "Documents (html)", 4320, 1680},
                 {2, "Phoning", 6000, 1080}, {4, "SMS", 7080, 900}};
  int droite = 0;
  for (const auto& o : options) {
    auto* bouton = new QRadioButton(QString::fromUtf8(o.legende), m_barreHaut);
    bouton->setObjectName(QStringLiteral("TypesDeModeles_%1").arg(o.index));
    // The design places; a wider font pushes the next option to the right.
    const int gauche = std::max(o.gauche, droite + 60);
    const int largeur = std::max(o.largeur, Twips::DepuisPixels(bouton->sizeHint().width()));
    Placer(bouton, gauche, 420, largeur, 240);
    droite = gauche + largeur;
    m_types->addButton(bouton, o.index);
  }
  m_types->button(0)->setChecked(true);
  connect(m_types, &QButtonGroup::idClicked, this, [this](int index) { m_editeur->TypesDeModeles_Click(index); });

  auto* etiquetteNom = new QLabel(QStringLiteral("Modèle :"), m_barreHaut);
  Placer(etiquetteNom, 120, 60, 900, 240);
  m_nom = new QLineEdit(m_barreHaut);
  m_nom->setObjectName(NomsModeles::FormNewModeles::Modele);
  Placer(m_nom, 1200, 30, 5400, 300);

  auto* nouveau = new LabelBouton(QStringLiteral("Nouveau"), m_barreHaut, [this] { Nouveau_Click(); });
  nouveau->setObjectName(QStringLiteral("Nouveau"));
  Placer(nouveau, 6800, 60, 900, 240);
  auto* valider = new LabelBouton(QStringLiteral("Enregistrer"), m_barreHaut, [this] { Valider(); });
  valider->setObjectName(QStringLiteral("ValiderOk"));
  Placer(valider, 7800, 60, 1100, 240);
  auto* supprimer = new LabelBouton(QStringLiteral("Supprimer"), m_barreHaut, [this] { DeleteModele(); });
  supprimer->setObjectName(QStringLiteral("lblSuppr"));
  Placer(supprimer, 9000, 60, 1100, 240);
  const auto convertir = [this] { m_editeur->UpgradeModele(); };
  m_imageConversion = ImageBouton(QStyle::SP_BrowserReload, m_barreHaut, convertir);
  m_imageConversion->setObjectName(QStringLiteral("ImgUpgradeModel"));
  Placer(m_imageConversion, 10300, 60, 240, 240);
  m_imageConversion->hide();
  m_conversion = new LabelBouton(QStringLiteral("Mettre à jour le modèle vers le nouvel éditeur."), m_barreHaut, convertir);
  m_conversion->setObjectName(QStringLiteral("lblUpgradeModel"));
  Placer(m_conversion, 10600, 60, 4600, 240);
  m_conversion->hide();
  // The picture commands of the HTML page: a picture and its label each.
  const struct {
    QStyle::StandardPixmap image;
    const char* nomImage;
    const char* nomLabel;
    const char* legende;
    const char* bulle;
    int gauche;
    int largeur;
    std::function<void()> action;
  } commandes[] = {
      {QStyle::SP_DirOpenIcon, "imgInsImage", "lblInsImg", "Insérer une image", "Insérer une image locale", 9000, 1700,
       [this] { InsertionImages::InsererImageLocale(*m_hote, ChoisirImage); }},
      {QStyle::SP_DriveNetIcon, "imgInsImageUrl", "lblInsImgUrl", "Insérer une image (URL)", "Insérer une image via URL",
       11100, 2300, [this] { InsertionImages::InsererImageParUrl(*m_hote); }},
  };
  for (const auto& c : commandes) {
    auto* image = ImageBouton(c.image, m_barreHaut, c.action);
    auto* label = new LabelBouton(QString::fromUtf8(c.legende), m_barreHaut, c.action);
    image->setObjectName(QString::fromLatin1(c.nomImage));
    label->setObjectName(QString::fromLatin1(c.nomLabel));
    for (QLabel* w : {static_cast<QLabel*>(image), static_cast<QLabel*>(label)}) w->setToolTip(QString::fromUtf8(c.bulle));
    Placer(image, c.gauche, 420, 240, 240);
    Placer(label, c.gauche + 300, 420, c.largeur, 240);
    m_groupeHtml << image << label;
  }
}

void FormNewModeles::ConstruireColonne() {
  m_cadreListe = new QFrame(this);
  m_cadreListe->setObjectName(QStringLiteral("CadreListe"));
  m_cadreListe->setFrameShape(QFrame::StyledPanel);
  auto* titreListe = new QLabel(QStringLiteral("Modèles de documents"), m_cadreListe);
  titreListe->setObjectName(QStringLiteral("Label5"));
  Placer(titreListe, 120, 60, 3000, 240);
  m_arbre = new QTreeWidget(m_cadreListe);
  m_arbre->setObjectName(QStringLiteral("ListeModeles"));
  m_arbre->setHeaderHidden(true);
  m_arbre->move(Twips::VersPixels(120), Twips::VersPixels(360));
  connect(m_arbre, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* noeud, int) {
    m_editeur->NoeudClique(noeud->data(0, kRoleCle).toString(), noeud->text(0), noeud->childCount() > 0);
  });
  m_nouveauAutre = new QLabel(QStringLiteral("Nouveau"), m_cadreListe);
  m_nouveauAutre->setObjectName(QStringLiteral("NouveauAutre"));

  m_cadreVar = new QFrame(this);
  m_cadreVar->setObjectName(QStringLiteral("CadreVar"));
  m_cadreVar->setFrameShape(QFrame::StyledPanel);
  auto* titreVar = new QLabel(QStringLiteral("Variables insérables"), m_cadreVar);
  titreVar->setObjectName(QStringLiteral("Label5"));
  Placer(titreVar, 120, 60, 3000, 240);
  m_recherche = new QLineEdit(m_cadreVar);
  m_recherche->setObjectName(QStringLiteral("RechercheVar"));
  Placer(m_recherche, 120, 330, 2900, 270);
  auto* effacer = ImageBouton(QStyle::SP_LineEditClearButton, m_cadreVar, [this] { m_recherche->clear(); });
  effacer->setObjectName(QStringLiteral("Image4"));
  effacer->setToolTip(QStringLiteral("Effacer la recherche"));
  Placer(effacer, 3080, 345, 240, 240);
  m_variables = new QListWidget(m_cadreVar);
  m_variables->setObjectName(NomsModeles::FormNewModeles::ListeVariables);
  m_variables->setItemDelegate(new LignesVariables(m_variables));
  m_catalogue = new QListWidget(this);
  m_catalogue->setObjectName(NomsModeles::FormNewModeles::SaveListVar);
  m_catalogue->addItems(CatalogueVariables::ListeComplete());
  m_catalogue->hide();
  // The hidden list never changes: its items are read once.
  for (int i = 0; i < m_catalogue->count(); ++i) m_itemsCatalogue << m_catalogue->item(i)->text();
  connect(m_recherche, &QLineEdit::textChanged, this, [this](const QString& texte) {
    m_variables->clear();
    m_variables->addItems(VariablesEditeur::Rechercher(m_itemsCatalogue, texte));
  });
  connect(m_variables, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (item && VariablesEditeur::Inserer(item->text(), m_editeur->TypeEditeur(), *m_hote, *m_tx, *this))
      RendreLaMainALEditeur();
  });
}

// After a variable goes in, the keys go on into the text, after it.
void FormNewModeles::RendreLaMainALEditeur() {
  switch (m_editeur->TypeEditeur()) {
    case TypesEditeur::Html:
      m_vueHtml->setFocus(Qt::OtherFocusReason);
      break;
    case TypesEditeur::TraitementTexte:
      m_cadreTx->MyTX().setFocus(Qt::OtherFocusReason);
      break;
    case TypesEditeur::Sms:
      m_sms->setFocus(Qt::OtherFocusReason);
      m_sms->moveCursor(QTextCursor::End);
      break;
    default:
      break;
  }
}

void FormNewModeles::ConstruireTraitementTexte() {
  ToolBarCustom::PeindreFondToolbar(m_cadreTx->TBMenuTx(), Qt::white, 1);
  m_cadreTx->ShowMenu = [this](const QString& legende) { ShowMenu(legende); };
  m_cadreTx->Imprimer = [this] { ImprimerDocument(); };
  m_dialogue = std::make_unique<DialogueImprimanteQt>(this);
  m_cadreTx->Operations().EnregistrerDansModele = [this](const QString& rtf) { EnregistrerDocumentDansModele(rtf); };
  m_groupeTx = {m_cadreTx};
}

void FormNewModeles::EnregistrerDocumentDansModele(const QString& rtf) {
  if (!m_editeur->ModeleCourant()) m_editeur->NewEmptyModel();
  Modele* courant = m_editeur->ModeleCourant();
  if (!courant) return;
  courant->DefinirTypeModele(4);
  courant->DefinirContenu(rtf);
  // Save reports its own failure.
  courant->Save();
}

void FormNewModeles::ConstruireMenus() {
  DocumentModeleTx& operations = m_cadreTx->Operations();
  MenusTx::CommandesEcran commandes;
  commandes.OuvrirFichier = [&operations] { operations.OuvrirFichier(QString()); };
  commandes.ImprimerDocument = [this] { ImprimerDocument(); };
  commandes.AfficherApercu = [this] { AfficherApercu(); };
  commandes.InsererImage = [this] { InsertionImages::TxInsererImage(m_cadreTx->Document(), ChoisirImage); };
  m_menusTx = new MenusTx(*this, *m_cadreTx, MenusTx::Ecran::EditeurModeles, commandes);
  // The template operations of this window, hidden and disabled, before the
  // common entries of the File menu.
  QMenu* fichier = m_menusTx->Menu(QStringLiteral("fichier"));
  QAction* premiere = fichier->actions().value(0);
  const struct {
    const char* nom;
    const char* legende;
    std::function<void()> commande;
  } propres[] = {
      {"mNewdoc", "Nouveau modèle", {}},
      {"mExportTX", "Exporter (qrvtx)", [&operations] { operations.ExporterModele(); }},
      {nullptr, nullptr, {}},
      {"mSave", "Enregistrer le modèle...", [&operations] { operations.TxSauverModele(); }},
      {"mSaveAs", "Enregsitrer le modèle sous...", {}},
      {nullptr, nullptr, {}},
      {"mDelDoc", "Supprimer modèle", {}},
      {nullptr, nullptr, {}},
  };
  for (const auto& p : propres) {
    auto* action = new QAction(p.legende ? QString::fromUtf8(p.legende) : QString(), fichier);
    if (p.nom) action->setObjectName(QString::fromLatin1(p.nom));
    else action->setSeparator(true);
    action->setVisible(false);
    action->setEnabled(false);
    if (p.commande) connect(action, &QAction::triggered, this, p.commande);
    fichier->insertAction(premiere, action);
  }
}

void FormNewModeles::CompleterListeVariables() {
  m_variables->clear();
  m_variables->addItems(CatalogueVariables::CompleterListe(CatalogueVariables::ListeCourte()));
}

QMenu* FormNewModeles::MenuDe(const QString& legende, QPoint* position) const {
  return m_menusTx->MenuDe(legende, position);
}

QMenu* FormNewModeles::MenuOuvert() const { return m_menusTx->MenuOuvert(); }

void FormNewModeles::ShowMenu(const QString& legende) { m_menusTx->ShowMenu(legende); }

void FormNewModeles::DefinirDialogueImprimante(std::unique_ptr<DialogueImprimante> dialogue) {
  m_dialogue = std::move(dialogue);
}

void FormNewModeles::ImprimerDocument() {
  if (!SortiesDocument::ImprimerDocument(m_cadreTx->Document(), *m_dialogue, windowTitle())) return;
  // A letter printed for the company on display raises the processes of
  // this template's printing.
  const qint64 societe = Contexte::Societe().Num();
  if (societe > 0)
    DeclencherProcessus(Declencheur::ImpressionDocument, {societe, Contexte::Societe().NumContact(), m_nom->text()});
}

// The word-processor document in the print preview, titled with the
// template's name. The HTML page has no word-processor menus to ask for it.
// The word processor's document in the print preview, or else the editing
// page's HTML through previsu.html.
void FormNewModeles::AfficherApercu() {
  DocumentGenere document;
  document.document = &m_cadreTx->Document();
  document.titreApercu = m_nom->text();
  HoteDocument::AfficherApercu(document, m_cadreTx->MyTX().isVisible(), *m_hote, this);
}

void FormNewModeles::Evidence(const QString& groupe) {
  for (const QString& cle : {QStringLiteral("E-mails"), QStringLiteral("Documents"), QStringLiteral("Support de phoning")})
    if (QTreeWidgetItem* noeud = Noeud(cle)) noeud->setExpanded(false);
  if (QTreeWidgetItem* noeud = Noeud(groupe)) noeud->setExpanded(true);
}

// The template of that name becomes the tree's current entry and is shown
// for editing, as a click on its node does.
void FormNewModeles::SelectModele(const QString& nom) {
  for (int g = 0; g < m_arbre->topLevelItemCount(); ++g) {
    QTreeWidgetItem* groupe = m_arbre->topLevelItem(g);
    for (int i = 0; i < groupe->childCount(); ++i)
      if (QTreeWidgetItem* noeud = groupe->child(i); noeud->text(0) == nom) {
        m_arbre->setCurrentItem(noeud);
        m_editeur->NoeudClique(noeud->data(0, kRoleCle).toString(), noeud->text(0), noeud->childCount() > 0);
        return;
      }
  }
}

void FormNewModeles::NommerModele(const QString& nom) {
  m_nom->setText(nom);
  SelectModele(nom);
}

QTreeWidgetItem* FormNewModeles::Noeud(const QString& cle) const {
  for (QTreeWidgetItemIterator it(m_arbre); *it; ++it)
    if ((*it)->data(0, kRoleCle).toString() == cle) return *it;
  return nullptr;
}

void FormNewModeles::Nouveau_Click() { m_editeur->Nouveau_Click(); }
void FormNewModeles::DefinirSocieteCourante(const QString& numSoc) { m_numSocCourant = numSoc; }
void FormNewModeles::ComposerModele() {
  m_editeur->ComposerModele();
  m_cadreTx->ActualiserBarreTx();
}
void FormNewModeles::Valider() { m_editeur->Valider(); }
void FormNewModeles::DeleteModele() { m_editeur->DeleteModele(); }
QString FormNewModeles::CkGetHtml() { return EditeurHtml::CkGetHtml(*m_hote); }
void FormNewModeles::CkSetHtml(const QString& html) { EditeurHtml::CkSetHtml(*m_hote, html); }
bool FormNewModeles::TxloadTx(const QString& rtf) { return m_tx->TxloadTx(rtf); }
void FormNewModeles::TxClearTX() { m_tx->TxClearTX(); }

// A page that loaded but did not take the document in time (a busy
// machine) is asked again a few times; the document waits meanwhile.
void FormNewModeles::PageChargee() {
  if (m_ferme) return;
  if (m_editeur->PageChargee()) {
    m_essaisPage = 0;
    return;
  }
  if (++m_essaisPage < kEssaisPage) QTimer::singleShot(kPauseEssaiPage, this, [this] { PageChargee(); });
}

QString FormNewModeles::Nom() { return m_nom->text(); }
void FormNewModeles::DefinirNom(const QString& nom) { m_nom->setText(nom); }
QString FormNewModeles::Sujet() { return m_sujet->text(); }
void FormNewModeles::DefinirSujet(const QString& sujet) { m_sujet->setText(sujet); }
void FormNewModeles::AfficherSujet(bool visible) {
  m_sujet->setVisible(visible);
  m_labelSujet->setVisible(visible);
  m_cadreSujet->setVisible(visible);
}
QString FormNewModeles::TexteSms() { return m_sms->toPlainText(); }
void FormNewModeles::DefinirTexteSms(const QString& texte) { m_sms->setPlainText(texte); }
void FormNewModeles::AfficherConversion(bool visible) {
  m_conversion->setVisible(visible);
  m_imageConversion->setVisible(visible);
}

void FormNewModeles::CocherOption(int index) {
  if (index < 0) {
    m_types->setExclusive(false);
    for (QAbstractButton* b : m_types->buttons()) b->setChecked(false);
    m_types->setExclusive(true);
  } else if (QAbstractButton* b = m_types->button(index)) {
    b->setChecked(true);
  }
}

int FormNewModeles::OptionCochee() {
  // Scanned from the lowest index, as the option array was.
  for (int i = 0; i <= 4; ++i)
    if (m_types->button(i)->isChecked()) return i;
  return -1;
}

void FormNewModeles::AfficherArbre(const QList<GroupeModeles>& groupes) {
  m_arbre->clear();
  QFont gras = m_arbre->font();
  gras.setBold(true);
  for (const GroupeModeles& groupe : groupes) {
    auto* racine = new QTreeWidgetItem(m_arbre, {groupe.libelle});
    racine->setData(0, kRoleCle, groupe.libelle);
    for (const NoeudModele& modele : groupe.modeles) {
      auto* feuille = new QTreeWidgetItem(racine, {modele.texte});
      feuille->setData(0, kRoleCle, modele.cle);
      feuille->setForeground(0, kCouleurModele);
    }
    if (racine->childCount() > 0) {
      racine->setExpanded(true);
      racine->setFont(0, gras);
      racine->setForeground(0, kCouleurGroupe);
    } else {
      racine->setForeground(0, kCouleurModele);
    }
  }
  if (ArbreARemonter(groupes) && m_arbre->topLevelItemCount() > 0) m_arbre->scrollToItem(m_arbre->topLevelItem(0));
  if (QTreeWidgetItem* precedent = Noeud(m_editeur->NoeudPrecedent())) m_arbre->setCurrentItem(precedent);
}

void FormNewModeles::SelectionnerNoeud(const QString& cle) {
  if (QTreeWidgetItem* noeud = Noeud(cle)) m_arbre->setCurrentItem(noeud);
}

void FormNewModeles::AfficherHtml(bool visible) {
  for (QWidget* w : m_groupeHtml) w->setVisible(visible);
}
void FormNewModeles::AfficherTraitementTexte(bool visible) {
  for (QWidget* w : m_groupeTx) w->setVisible(visible);
}
void FormNewModeles::AfficherSms(bool visible) {
  for (QWidget* w : m_groupeSms) w->setVisible(visible);
}

void FormNewModeles::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Form_Resize();
}

void FormNewModeles::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::ActivationChange && isActiveWindow()) m_cadreTx->ActualiserBarreTx();
}

void FormNewModeles::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // The frame places a child window it takes in at its own spot: the window
  // goes where it belongs once it is in it.
  if (!m_placeDansCadre && qobject_cast<QMdiSubWindow*>(parentWidget())) {
    m_placeDansCadre = true;
    PlacerDansPrincipale();
  }
  if (!m_disposee) Form_Resize();
  if (m_ferme) {
    m_ferme = false;
    if (m_hote->Pret()) PageChargee();
  }
}

void FormNewModeles::closeEvent(QCloseEvent* evenement) {
  QWidget::closeEvent(evenement);
  if (evenement->isAccepted()) m_ferme = true;
}

void FormNewModeles::Form_Resize() {
  const int w = Twips::DepuisPixels(width());
  const int h = Twips::DepuisPixels(height());
  if (!DoitReorganiser(w, h)) return;
  m_disposee = true;
  Placer(m_cadreListe, 60, 120, 3495, h / 2 - 240);
  Placer(m_cadreVar, 60, Bas(m_cadreListe) + 120, 3495, h / 2 - 240);
  Placer(m_variables, 0, 650, 3480, Ht(m_cadreVar) - 650);
  Placer(m_barreHaut, 3600, 240, w - 3600 - 300, 735);
  Placer(m_sms, G(m_barreHaut) + 120, Bas(m_barreHaut) + 240, 7875, 2595);
  Placer(m_compteurSms, G(m_sms) + 120, Bas(m_sms) + 120, 7875, 240);
  m_sms->hide();
  m_compteurSms->hide();
  m_editeur->DisposerFenetre();
}

void FormNewModeles::Disposer(int typeEditeur) {
  const int sw = Twips::DepuisPixels(width());
  const int sh = Twips::DepuisPixels(height());
  Placer(m_barreHaut, 3600, 240, sw - 3600 - 300, 735);
  Placer(m_labelSujet, G(m_barreHaut) + 150, Bas(m_barreHaut) + 100 + 15, 435, 210);
  Placer(m_cadreSujet, G(m_labelSujet) + L(m_labelSujet) + 150, Bas(m_barreHaut) + 100, 5000, 270);
  Placer(m_sujet, G(m_cadreSujet) + 15, H(m_cadreSujet) + 15, 4970, 240);
  m_sujet->raise();
  setWindowTitle(QStringLiteral("Gestion des modèles de documents"));
  m_cadreVar->show();
  m_barreHaut->show();
  Placer(m_arbre, 120, 360, 3350, Ht(m_cadreListe) - 650);
  Placer(m_nouveauAutre, 120, Bas(m_arbre) + 60, 1200, 240);

  // The frame stacks its menu bar, its tool bar, its button bar, the ruler,
  // the text and the status bar.
  const int hautTx = Bas(m_barreHaut) + 75;
  Placer(m_cadreTx, G(m_barreHaut), hautTx, sw - G(m_barreHaut) - 300, sh - hautTx - 150);

  // The template-management layout: a file can be imported; a template is
  // not printed, neither from the menu nor from the tool bar.
  m_menusTx->Entree(QStringLiteral("mPrint"))->setEnabled(false);
  m_menusTx->Entree(QStringLiteral("mPPreview"))->setEnabled(false);
  m_menusTx->Entree(QStringLiteral("mImport"))->setEnabled(true);
  for (const char* cle : {"Print", "PrintPreview"}) m_cadreTx->Bouton(QString::fromLatin1(cle))->setVisible(false);

  const int hautPage = Bas(m_cadreSujet) + 150;
  Placer(m_vueHtml, G(m_barreHaut) + 150, hautPage, sw - (G(m_barreHaut) + 150) - 450, sh - hautPage - 150);

  AfficherHtml(false);
  AfficherTraitementTexte(false);
  AfficherSms(false);
  if (typeEditeur == TypesEditeur::Html) AfficherHtml(true);
  if (typeEditeur == TypesEditeur::TraitementTexte) AfficherTraitementTexte(true);
  if (typeEditeur == TypesEditeur::Sms) AfficherSms(true);
}

void FormNewModeles::FocusSujet() { m_sujet->setFocus(); }
void FormNewModeles::FocusNom() { m_nom->setFocus(); }
void FormNewModeles::Sablier(bool actif) {
  if (actif) {
    if (m_sablier++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (m_sablier > 0 && --m_sablier == 0) {
    QApplication::restoreOverrideCursor();
  }
}
