/*
 * Builds the sub-menu's labels, greys those whose right the user lacks and relays pointer events
 * to the hover and click handlers. The grey text colour is the only record that an entry is
 * barred: the constructor sets it and EstGris reads it back for both handlers. Opening the page
 * and closing the menus go through the functions shared with the system menu.
 */
#include "shell/MenuSysteme2.h"

#include "core/Droits.h"
#include "platform/Twips.h"
#include "shell/MenuSysteme.h"
#include "shell/NomsShell.h"
#include "shell/OutilsControles.h"

#include <QLabel>

const QList<MenuSysteme2::Entree>& MenuSysteme2::Entrees() {
  // The page number is both the key in m_entrees and the page handed to OuvrirParametres, so no
  // two entries may share one.
  static const QList<Entree> entrees = {
      {0, u"Identité société", 120, Droit::Administration},         {1, u"Identité personnelle", 480, std::nullopt},
      {9, u"Paramètres e-mails", 960, std::nullopt},       {10, u"Analyse des e-mails", 1335, std::nullopt},
      {5, u"Téléphonie et SMS", 1815, Droit::Administration},       {7, u"Actions programmées", 2295, Droit::Administration},
      {13, u"Agendas externes", 2655, Droit::Calendrier},        {3, u"Champs personnalisables", 3150, Droit::Administration},
      {15, u"Liens Internet", 3525, Droit::Administration},         {14, u"Système", 3900, Droit::Administration},
  };
  return entrees;
}

MenuSysteme2::MenuSysteme2(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_imageSel(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Paramètres"));
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, palette().color(QPalette::Base));
  Controles::Colorer(this, QPalette::WindowText, QColor(160, 160, 160));
  setFixedSize(Twips::VersPixels(2805) + 2, Twips::VersPixels(4365) + 2);

  m_imageSel->setObjectName(QStringLiteral("ImageSel"));
  m_imageSel->setAutoFillBackground(true);
  Controles::Colorer(m_imageSel, QPalette::Window, QColor(225, 225, 225));
  // The bar is visible from the start, level with the first entry, whose top is also 120.
  m_imageSel->setGeometry(Twips::Rectangle(120, 120, 2535, 300));

  for (int y : {840, 1680, 2160, 3000}) {
    auto* ligne = new QWidget(this);
    ligne->setAutoFillBackground(true);
    Controles::Colorer(ligne, QPalette::Window, Gris());
    ligne->setGeometry(Twips::VersPixels(240), Twips::VersPixels(y), Twips::VersPixels(2640 - 240), 1);
  }
  for (const Entree& entree : Entrees()) {
    // Rights are read when the window is built; a later change shows only in a newly built one.
    const bool gris = entree.droit && !Habilitation(*entree.droit);
    QLabel* texte = Controles::NouveauLibelle(this, QStringLiteral("Parametre%1").arg(entree.page),
                                              gris ? Gris() : QColor(Qt::black), Qt::AlignLeft | Qt::AlignVCenter,
                                              Controles::Police(QStringLiteral("Arial"), 9.75));
    texte->setText(QString::fromUtf16(entree.libelle));
    texte->setGeometry(Twips::Rectangle(285, entree.haut, 2310, 255));
    texte->setMouseTracking(true);
    texte->setCursor(Qt::PointingHandCursor);
    texte->installEventFilter(this);
    m_entrees.insert(entree.page, texte);
  }
}

bool MenuSysteme2::EstGris(int page) const {
  const QLabel* texte = m_entrees.value(page);
  // An unknown page counts as grey, which spares both handlers a null check. Giving an allowed
  // entry this same colour would bar it.
  return texte == nullptr || texte->palette().color(QPalette::WindowText).rgb() == Gris().rgb();
}

void MenuSysteme2::Parametre_MouseMove(int page) {
  if (EstGris(page)) return;
  // A bar 300 twips high, starting 30 above a label of 255, ends 15 below it.
  m_imageSel->move(m_imageSel->x(), m_entrees.value(page)->y() - Twips::VersPixels(30));
}

void MenuSysteme2::Parametre_Click(int page) {
  // A grey entry opens nothing, yet the click still closes both menus.
  if (!EstGris(page)) OuvrirParametres(page);
  FermerMenus({NomsShell::MenuSysteme::Nom, NomsShell::MenuSysteme2::Nom});
}

bool MenuSysteme2::eventFilter(QObject* objet, QEvent* evenement) {
  for (auto it = m_entrees.cbegin(); it != m_entrees.cend(); ++it) {
    if (it.value() != objet) continue;
    const int page = it.key();
    RelayerSouris(evenement, [&] { Parametre_MouseMove(page); }, [&] { Parametre_Click(page); });
    break;
  }
  // The label still gets the event after the handlers have run.
  return false;
}
