#include "shell/CadreEvt.h"

#include "platform/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace EvenementCadre {

QColor Couleur(const QString& code) {
  struct Code {
    char16_t lettre;
    QColor couleur;
  };
  static const Code codes[] = {
      {u'R', QColor(192, 96, 96)},   {u'V', QColor(96, 192, 96)},   {u'B', QColor(77, 116, 173)},
      {u'J', QColor(224, 192, 80)},  {u'r', QColor(220, 168, 168)}, {u'v', QColor(168, 220, 168)},
      {u'b', QColor(157, 179, 210)}, {u'j', QColor(238, 220, 159)}, {u'g', QColor(192, 192, 192)},
  };
  if (code.size() == 1) {
    for (const Code& c : codes) {
      if (code.at(0) == c.lettre) return c.couleur;
    }
  }
  return QColor(128, 128, 128);
}

bool EstDeplacement(const QString& texte) {
  constexpr int kLongueurMax = 150;
  if (texte.size() >= kLongueurMax) return false;
  const QString majuscules = texte.toUpper();
  static const QStringList mots = {QStringLiteral("EXT"), QStringLiteral("CHEZ"), QStringLiteral("RDV AU"),
                                   QStringLiteral("SUR SITE")};
  return std::any_of(mots.begin(), mots.end(), [&](const QString& mot) { return majuscules.contains(mot); });
}

}  // namespace EvenementCadre

void DispositionCadreEvt::Redimensionner(int W, int H, bool extVisible) {
  constexpr int kMargeLibelle = 100;
  constexpr int kPlaceIcone = 300;
  if (W - kMargeLibelle > 0) libelle.setWidth(W - kMargeLibelle);
  cadre1.setSize(QSize(W, H));
  libelle.setHeight(H < 500 ? 180 : 390);
  ext.moveLeft(W - kPlaceIcone);
  if (extVisible && libelle.width() > kPlaceIcone) libelle.setWidth(libelle.width() - kPlaceIcone);
  planningVisible = false;
  if (H == kHauteurPlanning) {
    cadre1.setHeight(234);
    planning.setHeight(1000);
    planning.moveTop(234);
    planningVisible = true;
    libelle.setHeight(1000);
  }
}

CadreEvt::CadreEvt(QWidget* parent)
    : QWidget(parent),
      m_label1(Controles::NouveauLibelle(this, QStringLiteral("Label1"), Qt::white, Qt::AlignLeft | Qt::AlignTop)),
      m_ext(new QLabel(this)),
      m_planning(new QLabel(this)),
      m_couleur(EvenementCadre::Couleur(QString())) {
  setAutoFillBackground(true);
  Controles::Colorer(this, QPalette::Window, Qt::white);

  m_label1->setWordWrap(true);
  m_label1->setMouseTracking(true);
  m_label1->installEventFilter(this);

  m_ext->setObjectName(QStringLiteral("Ext"));
  m_ext->setPixmap(Controles::Image(QStringLiteral("Deplacement.png")));
  m_ext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_ext->hide();
  m_planning->setObjectName(QStringLiteral("Planning"));
  m_planning->setScaledContents(true);
  m_planning->setPixmap(Controles::Image(QStringLiteral("Planning.png")));
  m_planning->hide();
  m_avaleur.Surveiller(m_ext);
  m_avaleur.Surveiller(m_planning);
  // Stacking from the bottom: the box (painted), the text, the icon, the
  // planning picture.
  m_ext->raise();
  m_planning->raise();
  setMouseTracking(true);
  resize(Twips::VersPixels(m_disposition.cadre1.width()), Twips::VersPixels(m_disposition.cadre1.height()));
  Placer();
}

QString CadreEvt::Text() const { return m_label1->text(); }

void CadreEvt::DefinirText(const QString& texte) {
  m_label1->setText(texte);
  // The label makes room for the icon at the next resize only.
  m_ext->setVisible(EvenementCadre::EstDeplacement(texte));
  Q_EMIT ProprieteModifiee(QStringLiteral("Text"));
}

void CadreEvt::DefinirBackColor(const QString& code) {
  m_codeCouleur = code;
  m_couleur = EvenementCadre::Couleur(code);
  update();
  Q_EMIT ProprieteModifiee(QStringLiteral("BackColor"));
}

void CadreEvt::LireProprietes(const SacProprietes& sac) {
  m_label1->setText(Controles::TexteDuSac(sac, QStringLiteral("Text")));
  // The colour waits until the host writes BackColor.
  m_codeCouleur = Controles::TexteDuSac(sac, QStringLiteral("BackColor"));
}

SacProprietes CadreEvt::EcrireProprietes() const {
  SacProprietes sac;
  Controles::MettreDansSac(sac, QStringLiteral("Text"), m_label1->text());
  Controles::MettreDansSac(sac, QStringLiteral("BackColor"), m_codeCouleur);
  return sac;
}

void CadreEvt::Placer() {
  auto enPixels = [](const QRect& r) { return Twips::Rectangle(r.x(), r.y(), r.width(), r.height()); };
  m_label1->setGeometry(enPixels(m_disposition.libelle));
  m_ext->setGeometry(enPixels(m_disposition.ext));
  m_planning->setGeometry(enPixels(m_disposition.planning));
  m_planning->setVisible(m_disposition.planningVisible);
  update();
}

void CadreEvt::resizeEvent(QResizeEvent*) {
  // Whether the icon is to be shown: the box itself may not be visible yet.
  const bool extVisible = !m_ext->isHidden();
  m_disposition.Redimensionner(Twips::DepuisPixels(width()), Twips::DepuisPixels(height()), extVisible);
  Placer();
}

void CadreEvt::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  const QRect& c = m_disposition.cadre1;
  Controles::DessinerRectangle(peintre, Twips::Rectangle(c.x(), c.y(), c.width(), c.height()), m_couleur, m_couleur);
}

void CadreEvt::Transmettre(QMouseEvent* evenement) {
  evenement->accept();
  if (evenement->type() == QEvent::MouseButtonDblClick) {
    Q_EMIT DblClick();
    return;
  }
  const Controles::Souris a = Controles::ArgumentsSouris(evenement);
  switch (evenement->type()) {
    case QEvent::MouseMove: Q_EMIT MouseMove(a.bouton, a.touches, a.x, a.y); break;
    case QEvent::MouseButtonPress: Q_EMIT MouseDown(a.bouton, a.touches, a.x, a.y); break;
    case QEvent::MouseButtonRelease: Q_EMIT MouseUp(a.bouton, a.touches, a.x, a.y); break;
    default: break;
  }
}

bool CadreEvt::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != m_label1 || !Controles::EstEvenementSouris(evenement)) return QWidget::eventFilter(objet, evenement);
  Transmettre(static_cast<QMouseEvent*>(evenement));
  return true;
}

void CadreEvt::mouseMoveEvent(QMouseEvent* evenement) { Transmettre(evenement); }
void CadreEvt::mousePressEvent(QMouseEvent* evenement) { Transmettre(evenement); }
void CadreEvt::mouseReleaseEvent(QMouseEvent* evenement) { Transmettre(evenement); }
void CadreEvt::mouseDoubleClickEvent(QMouseEvent* evenement) { Transmettre(evenement); }
