#include "tools/SuiviCompactage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace controlebx {

namespace {
const QString kProgression = QStringLiteral("Progression");
}

SuiviCompactage::SuiviCompactage(QString base, QString copie, int largeurCadre)
    : m_base(std::move(base)), m_copie(std::move(copie)), m_largeurCadre(largeurCadre) {}

void SuiviCompactage::Ouvrir() {
  if (QFileInfo::exists(m_copie)) QFile::remove(m_copie);
  const QFileInfo base(m_base);
  m_taille = base.exists() ? base.size() : 0;
  m_date = base.exists() ? base.lastModified() : QDateTime();
}

QString SuiviCompactage::TexteTaille(qint64 octets) {
  return u' ' + QString::number(octets / 1000000) + QStringLiteral(" Mo");
}

QString SuiviCompactage::DateModif() const {
  if (!m_date.isValid()) return QStringLiteral("0");
  return m_date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

void SuiviCompactage::Tick() {
  const QFileInfo copie(m_copie);
  if (!copie.exists()) {
    m_boutonsVisibles = true;
    return;
  }
  if (m_taille > 0) m_largeurBarre = int(double(copie.size()) / double(m_taille) * m_largeurCadre);
  m_boutonsVisibles = false;
  m_progression += u'.';
  if (m_progression.size() > 20) m_progression = kProgression;
}

}  // namespace controlebx
