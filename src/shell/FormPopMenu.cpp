#include "shell/FormPopMenu.h"

#include "core/Fenetres.h"
#include "core/OutilsFenetres.h"
#include "core/Principale.h"
#include "shell/BandeauMenu.h"
#include "shell/FenetrePrincipale.h"
#include "shell/Icones.h"
#include "shell/OutilsControles.h"
#include "platform/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr const char16_t* kCases[FormPopMenu::NombreCases] = {
    u"Sociétés", u"Calendrier", u"Mailing/Phoning", u"Capture Internet", u"Statistiques",
    u"Finance",  u"Affaires",   u"Modèles",         u"Rapports",
};

const QString kPrincipale = QStringLiteral("Principale");

FenetrePrincipale* Principal() { return qobject_cast<FenetrePrincipale*>(Fenetres::Instance(kPrincipale)); }

}  // namespace

FormPopMenu::FormPopMenu(QWidget* parent) : QFrame(parent), m_titre(new QLabel(this)), m_cases(new QWidget(this)) {
  setWindowTitle(QStringLiteral("Menu"));
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, Qt::white);
  Controles::Colorer(this, QPalette::WindowText, QColor(126, 169, 227));
  m_titre->setObjectName(QStringLiteral("Titre"));
  m_titre->setAutoFillBackground(true);
  m_titre->setFont(Controles::Police(QStringLiteral("Arial"), 8.25));
  m_titre->setContentsMargins(Twips::VersPixels(90), Twips::VersPixels(45), Twips::VersPixels(90), Twips::VersPixels(45));
  Controles::Colorer(m_titre, QPalette::Window, QColor(126, 169, 227));
  Controles::Colorer(m_titre, QPalette::WindowText, Qt::white);

  auto* colonne = new QVBoxLayout(m_cases);
  colonne->setContentsMargins(Twips::VersPixels(150), Twips::VersPixels(90), Twips::VersPixels(150), Twips::VersPixels(90));
  for (int i = 0; i < NombreCases; ++i) {
    auto* caseMenu = new QCheckBox(QString::fromUtf16(kCases[i]), m_cases);
    caseMenu->setObjectName(QStringLiteral("MenuPrincipal%1").arg(i));
    Controles::Colorer(caseMenu, QPalette::WindowText, Qt::black);
    connect(caseMenu, &QCheckBox::clicked, this, &FormPopMenu::MenuPrincipal_MouseUp);
    colonne->addWidget(caseMenu);
    m_menuPrincipal[i] = caseMenu;
  }
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(1, 1, 1, 1);
  disposition->setSpacing(0);
  disposition->addWidget(m_titre);
  disposition->addWidget(m_cases);
  disposition->addStretch(1);
  m_cases->hide();
  setMinimumWidth(Twips::VersPixels(2700));
}

QCheckBox* FormPopMenu::MenuPrincipal(int index) const {
  return index >= 0 && index < NombreCases ? m_menuPrincipal[index] : nullptr;
}

void FormPopMenu::DefinirNumMenu(const QString& numero) {
  m_numMenu = numero;
  bool lu = false;
  const int menu = numero.toInt(&lu);
  const bool connu = lu && menu >= 1 && menu < Icones::Nombre;
  m_titre->setText(connu ? Icones::Libelle(menu) : QString());
  const bool choix = connu && menu == Icones::Edition;
  FenetrePrincipale* principale = Principal();
  if (choix) {
    for (int i = 0; i < NombreCases; ++i) m_menuPrincipal[i]->setChecked(principale && principale->Bandeau().IconeAffichee(i + 1));
  }
  m_cases->setVisible(choix);
  adjustSize();
  QWidget* enveloppe = Fenetres::Enveloppe(objectName());
  if (enveloppe && enveloppe != this) enveloppe->adjustSize();
  if (principale && connu && enveloppe) principale->PlacerSousIcone(enveloppe, menu);
}

QString FormPopMenu::Masque(const std::array<bool, NombreCases>& coches) {
  QString masque;
  for (bool coche : coches) masque += coche ? u'1' : u'0';
  return masque + u'1';
}

void FormPopMenu::MenuPrincipal_MouseUp() {
  std::array<bool, NombreCases> coches{};
  for (int i = 0; i < NombreCases; ++i) coches[i] = m_menuPrincipal[i]->isChecked();
  Principale::Perso.DefinirTexte(QStringLiteral("ChoixMenus"), Masque(coches));
  Fenetres::Appeler(kPrincipale, "AfficherMenu");
}

void EnregistrerFenetresMenus() {
  Fenetres::Enregistrer(QStringLiteral("FormPopMenu"), [] { return new FormPopMenu; });
}
