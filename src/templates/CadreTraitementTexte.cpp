#include "templates/CadreTraitementTexte.h"

#include "platform/Twips.h"
#include "platform/traitementtexte/DocumentTx.h"
#include "platform/traitementtexte/EditeurTx.h"
#include "templates/SortiesDocument.h"

#include <QAction>
#include <QPainter>
#include <QPainterPath>
#include <QFileDialog>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct BoutonBarre {
  const char* cle;
  const char* bulle;
  const char* icone;  // name in the desktop's icon theme
};

// Keys and tooltips of the tool bar; a null key is a separator.
constexpr BoutonBarre kBarre[] = {
    {"New", "New", "document-new"},
    {"Open", "Open", "document-open"},
    {"Save", "Save", "document-save"},
    {nullptr, nullptr, nullptr},
    {"Print", "Imprimer", "document-print"},
    {"PrintPreview", "Aperçu avant impression", "document-print-preview"},
    {nullptr, nullptr, nullptr},
    {"Cut", "Couper", "edit-cut"},
    {"Copy", "Copier", "edit-copy"},
    {"Paste", "Coller", "edit-paste"},
    {"Delete", "Effacer", "edit-delete"},
    {nullptr, nullptr, nullptr},
    {"Undo", "Annuler derniere action", "edit-undo"},
    {"Redo", "Refaire", "edit-redo"},
    {"Find", "Rechercher", "edit-find"},
    {nullptr, nullptr, nullptr},
    {"MarginsPaper", "Mise en page", "document-page-setup"},
    {"HeaderFooter", "Entêtes et pieds de pages", "view-split-top-bottom"},
    {"Columns", "Colonnes", "view-split-left-right"},
    {"PageBorders", "Borudures de page", "format-border-set-all"},
};

// Captions and keys of the menu bar.
constexpr std::pair<const char*, const char*> kMenus[] = {
    {"Fichier", "Fichier"},   {"Edition", "Edition"},       {"Affichage", "Affichage"},
    {"Insertion", "Insertion"}, {"Mise en Forme", "Mef"}, {"Tableau", "Tableau"},
};

// The button's picture when the desktop's icon theme has none: a small
// drawing of our own, 20 pixels square.
QIcon Dessin(const QString& cle) {
  QPixmap image(20, 20);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor encre(60, 70, 90), bleu(51, 85, 170), rouge(200, 40, 40);
  p.setPen(QPen(encre, 1.2));
  const auto page = [&p](const QRectF& r) {
    p.setBrush(Qt::white);
    p.drawRect(r);
  };
  const auto loupe = [&p, &bleu](QPointF centre, double rayon) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(bleu, 2));
    p.drawEllipse(centre, rayon, rayon);
    p.drawLine(centre + QPointF(rayon * 0.7, rayon * 0.7), centre + QPointF(rayon * 1.8, rayon * 1.8));
  };
  const auto fleche = [&p, &bleu](bool gauche) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(bleu, 2));
    QPainterPath arc;
    arc.moveTo(gauche ? 15 : 5, 15);
    arc.cubicTo(gauche ? 17 : 3, 5, gauche ? 8 : 12, 4, gauche ? 5 : 15, 8);
    p.drawPath(arc);
    p.setBrush(bleu);
    const double x = gauche ? 5 : 15, d = gauche ? 1 : -1;
    p.drawPolygon(QPolygonF({QPointF(x - 2 * d, 5), QPointF(x + 3 * d, 7.5), QPointF(x - 1 * d, 11)}));
  };
  if (cle == u"New" || cle == u"MarginsPaper" || cle == u"HeaderFooter" || cle == u"Columns" || cle == u"PageBorders") {
    page(QRectF(4, 2, 12, 16));
    if (cle == u"MarginsPaper") {
      p.setPen(QPen(bleu, 1, Qt::DotLine));
      p.drawRect(QRectF(6.5, 4.5, 7, 11));
    } else if (cle == u"HeaderFooter") {
      p.fillRect(QRectF(5, 3, 10, 3), bleu);
      p.fillRect(QRectF(5, 14, 10, 3), bleu);
    } else if (cle == u"Columns") {
      p.setPen(QPen(bleu, 1));
      for (double y = 5; y < 16; y += 2.5) {
        p.drawLine(QPointF(6, y), QPointF(9.5, y));
        p.drawLine(QPointF(10.5, y), QPointF(14, y));
      }
    } else if (cle == u"PageBorders") {
      p.setPen(QPen(bleu, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(6, 4, 8, 12));
    }
  } else if (cle == u"Open") {
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(2, 6, 16, 11));
  } else if (cle == u"Save") {
    p.setBrush(bleu);
    p.drawRect(QRectF(3, 3, 14, 14));
    p.fillRect(QRectF(6, 4, 8, 5), Qt::white);
  } else if (cle == u"Print") {
    page(QRectF(6, 2, 8, 6));
    p.setBrush(QColor(170, 175, 185));
    p.drawRoundedRect(QRectF(2, 8, 16, 7), 1.5, 1.5);
    page(QRectF(6, 13, 8, 5));
  } else if (cle == u"PrintPreview") {
    page(QRectF(3, 2, 11, 15));
    loupe(QPointF(11, 11), 3.5);
  } else if (cle == u"Cut") {
    p.setPen(QPen(encre, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(6, 15), 2.5, 2.5);
    p.drawEllipse(QPointF(14, 15), 2.5, 2.5);
    p.drawLine(QPointF(7.5, 13), QPointF(13, 2));
    p.drawLine(QPointF(12.5, 13), QPointF(7, 2));
  } else if (cle == u"Copy") {
    page(QRectF(2, 2, 10, 12));
    page(QRectF(8, 6, 10, 12));
  } else if (cle == u"Paste") {
    p.setBrush(QColor(200, 160, 100));
    p.drawRoundedRect(QRectF(3, 3, 12, 15), 1.5, 1.5);
    page(QRectF(8, 7, 9, 11));
    p.fillRect(QRectF(6, 1.5, 6, 3), encre);
  } else if (cle == u"Delete") {
    p.setPen(QPen(rouge, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(15, 15));
    p.drawLine(QPointF(15, 5), QPointF(5, 15));
  } else if (cle == u"Undo" || cle == u"Redo") {
    fleche(cle == u"Undo");
  } else if (cle == u"Find") {
    loupe(QPointF(8, 8), 5);
  }
  return QIcon(image);
}

}  // namespace

CadreTraitementTexte::CadreTraitementTexte(QWidget* parent)
    : QWidget(parent),
      m_document(new DocumentTx(this)),
      m_editeur(new EditeurTx(this)),
      m_barre(new QToolBar(this)),
      m_menus(new QToolBar(this)),
      m_supprimer(new QToolButton(this)) {
  m_editeur->setObjectName(QStringLiteral("MyTX"));
  m_barre->setObjectName(QStringLiteral("TbTX"));
  m_menus->setObjectName(QStringLiteral("TBMenuTx"));
  m_supprimer->setObjectName(QStringLiteral("DeleteFieldBtn"));
  m_editeur->Attacher(m_document);
  m_operations = std::make_unique<DocumentModeleTx>(*m_document, *m_editeur);
  m_operations->ChoisirFichier = [this]() -> std::optional<QString> {
    const QString fichier = QFileDialog::getOpenFileName(
        this, QStringLiteral("Importer un fichier"), QString(),
        QStringLiteral("Microsoft Word (*.docx);;Microsoft Word 97-2003 (*.doc);;Rich Text Format (*.rtf);;"
                       "Modele Quorvel (*.qrvtx)"));
    if (fichier.isEmpty()) return std::nullopt;
    return fichier;
  };
  RechercherRemplacer = [this] { m_editeur->FindReplace(1); };
  MiseEnPage = [this](int onglet) { m_editeur->SectionFormatDialog(onglet); };
  m_operations->Sablier = [this](bool sablier) {
    if (sablier) setCursor(Qt::WaitCursor);
    else unsetCursor();
  };

  for (const auto& [legende, cle] : kMenus) {
    QAction* action = m_menus->addAction(QString::fromUtf8(legende));
    action->setObjectName(QString::fromLatin1(cle));
    action->setToolTip(QString::fromUtf8(legende));
    connect(action, &QAction::triggered, this, [this, action] {
      if (ShowMenu) ShowMenu(action->text());
    });
  }
  for (const BoutonBarre& bouton : kBarre) {
    if (!bouton.cle) {
      QAction* separateur = m_barre->addSeparator();
      // The first separator belongs to the hidden file buttons.
      if (m_barre->actions().size() == 4) separateur->setVisible(false);
      continue;
    }
    const QString bulle = QString::fromUtf8(bouton.bulle);
    const QString cle = QString::fromLatin1(bouton.cle);
    QAction* action = m_barre->addAction(QIcon::fromTheme(QString::fromLatin1(bouton.icone), Dessin(cle)), bulle);
    action->setObjectName(QString::fromLatin1(bouton.cle));
    action->setToolTip(bulle);
    connect(action, &QAction::triggered, this, [this, cle = QString::fromLatin1(bouton.cle)] { Action(cle); });
  }
  for (const char* cle : {"New", "Open", "Save"}) Bouton(QString::fromLatin1(cle))->setVisible(false);
  for (const auto& [cle, actif] : m_operations->BoutonsBarre())
    if (QAction* action = Bouton(cle)) action->setEnabled(actif);
  m_barre->setToolButtonStyle(Qt::ToolButtonIconOnly);

  m_supprimer->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
  m_supprimer->setToolTip(QStringLiteral("Supprimer le champ"));
  m_supprimer->resize(Twips::VersPixels(BoutonSupprimerChamp::Largeur), Twips::VersPixels(BoutonSupprimerChamp::Hauteur));
  m_supprimer->hide();
  m_supprimer->setEnabled(false);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  disposition->addWidget(m_menus);
  disposition->addWidget(m_barre);
  disposition->addWidget(m_editeur, 1);

  connect(m_editeur, &EditeurTx::FieldClicked, this, [this](int id) {
    m_operations->GaucheTexte = Twips::DepuisPixels(m_editeur->geometry().left());
    m_operations->HautTexte = Twips::DepuisPixels(m_editeur->geometry().top());
    m_operations->FieldClicked(id);
    MontrerBouton();
  });
  connect(m_editeur, &EditeurTx::FieldLeft, this, [this] {
    m_operations->FieldLeft();
    MontrerBouton();
  });
  connect(m_editeur, &EditeurTx::Click, this, [this] {
    m_operations->Click();
    MontrerBouton();
    ActualiserBarreTx();
  });
  for (auto signal : {&EditeurTx::ObjectClicked, &EditeurTx::ObjectDeleted, &EditeurTx::PosChange})
    connect(m_editeur, signal, this, &CadreTraitementTexte::ActualiserBarreTx);
  connect(m_supprimer, &QToolButton::clicked, this, [this] {
    m_operations->TxSupprimerChampCourant();
    MontrerBouton();
  });
}

CadreTraitementTexte::~CadreTraitementTexte() {
  // The text goes before the document it shows.
  m_operations.reset();
  delete m_editeur;
}

QAction* CadreTraitementTexte::Bouton(const QString& cle) const {
  for (QAction* action : m_barre->actions()) {
    if (action->objectName() == cle) return action;
  }
  return nullptr;
}

void CadreTraitementTexte::Action(const QString& cle) {
  if (cle == QLatin1String("Print")) {
    if (Imprimer) Imprimer();
  } else if (cle == QLatin1String("PrintPreview")) {
    DocumentGenere document;
    document.document = m_document;
    SortiesDocument::AfficherApercu(document);
  } else if (cle == QLatin1String("Cut")) {
    m_editeur->Clip(1);
  } else if (cle == QLatin1String("Copy")) {
    m_editeur->Clip(2);
  } else if (cle == QLatin1String("Paste")) {
    m_editeur->Clip(3);
  } else if (cle == QLatin1String("Delete")) {
    m_editeur->Clip(4);
  } else if (cle == QLatin1String("Undo")) {
    m_editeur->undo();
  } else if (cle == QLatin1String("Redo")) {
    m_editeur->redo();
  } else if (cle == QLatin1String("Find")) {
    if (RechercherRemplacer) RechercherRemplacer();
  } else {
    const QStringList onglets = {QStringLiteral("MarginsPaper"), QStringLiteral("HeaderFooter"),
                                 QStringLiteral("Columns"), QStringLiteral("PageBorders")};
    const qsizetype onglet = onglets.indexOf(cle);
    if (onglet >= 0 && MiseEnPage) MiseEnPage(static_cast<int>(onglet));
  }
  // "New", "Open" and "Save" do nothing.
}

void CadreTraitementTexte::ActualiserBarreTx() {
  m_operations->ActualiserBarreTx();
  for (const auto& [cle, actif] : m_operations->BoutonsBarre()) {
    if (QAction* action = Bouton(cle)) action->setEnabled(actif);
  }
}

void CadreTraitementTexte::MontrerBouton() {
  const BoutonSupprimerChamp& etat = m_operations->Bouton();
  m_supprimer->move(Twips::VersPixels(etat.gauche), std::max(0, Twips::VersPixels(etat.haut)));
  m_supprimer->setEnabled(etat.actif);
  m_supprimer->setVisible(etat.visible);
  if (etat.visible) m_supprimer->raise();
}
