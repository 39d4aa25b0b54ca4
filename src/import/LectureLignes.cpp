#include "import/LectureLignes.h"

#include "core/Ansi.h"

#include <QSaveFile>

namespace Reprise {

namespace {
// The head of a file is read in small blocks first, since a preview needs a
// few kilobytes; later blocks grow to kBloc.
constexpr qint64 kPremierBloc = 4 * 1024;
constexpr qint64 kBloc = 64 * 1024;
}

LecteurLignes::LecteurLignes(const QString& chemin) : m_fichier(chemin), m_taille(kPremierBloc) {
  m_ouvert = m_fichier.open(QIODevice::ReadOnly);
}

bool LecteurLignes::Remplir() {
  if (!m_ouvert) return false;
  m_tampon.remove(0, m_position);
  m_position = 0;
  const QByteArray bloc = m_fichier.read(m_taille);
  if (bloc.isEmpty()) return false;
  m_tampon += bloc;
  m_taille = std::min(m_taille * 2, kBloc);
  return true;
}

bool LecteurLignes::Fin() {
  if (m_position < m_tampon.size()) return false;
  return !Remplir();
}

QString LecteurLignes::Suivante(qsizetype limite) {
  QByteArray ligne;
  for (;;) {
    if (m_position >= m_tampon.size() && !Remplir()) break;
    const char* debut = m_tampon.constData() + m_position;
    const qsizetype reste = m_tampon.size() - m_position;
    const void* cr = memchr(debut, '\r', static_cast<size_t>(reste));
    const qsizetype longueur = cr ? static_cast<const char*>(cr) - debut : reste;
    const qsizetype place = limite + 1 - ligne.size();
    if (longueur >= place) {
      ligne.append(debut, place);
      m_position += place;
      return Ansi::Decoder(ligne);
    }
    ligne.append(debut, longueur);
    m_position += longueur;
    if (!cr) continue;
    ++m_position;  // the CR
    // A LF right after the CR belongs to the same line end, also across blocks.
    if (m_position >= m_tampon.size()) Remplir();
    if (m_position < m_tampon.size() && m_tampon.at(m_position) == '\n') ++m_position;
    break;
  }
  return Ansi::Decoder(ligne);
}

double LecteurLignes::Part() const {
  const qint64 taille = m_fichier.size();
  if (!m_ouvert || taille <= 0) return 1.0;
  const qint64 lu = m_fichier.pos() - (m_tampon.size() - m_position);
  return std::clamp(static_cast<double>(lu) / static_cast<double>(taille), 0.0, 1.0);
}

EchecCopie CopierEnCRLF(const QString& source, const QString& destination) {
  QFile entree(source);
  if (!entree.open(QIODevice::ReadOnly)) return EchecCopie::Source;
  QSaveFile sortie(destination);
  if (!sortie.open(QIODevice::WriteOnly)) return EchecCopie::Destination;
  char precedent = 0;
  QByteArray converti;
  for (;;) {
    const QByteArray bloc = entree.read(kBloc);
    if (bloc.isEmpty()) break;
    converti.clear();
    converti.reserve(bloc.size() + bloc.size() / 8);
    qsizetype debut = 0;
    for (qsizetype i = 0; i < bloc.size(); ++i) {
      if (bloc.at(i) != '\n') continue;
      const char avant = i > 0 ? bloc.at(i - 1) : precedent;
      if (avant == '\r') continue;
      converti.append(bloc.constData() + debut, i - debut);
      converti.append("\r\n", 2);
      debut = i + 1;
    }
    converti.append(bloc.constData() + debut, bloc.size() - debut);
    precedent = bloc.back();
    if (sortie.write(converti) != converti.size()) {
      sortie.cancelWriting();
      return EchecCopie::Destination;
    }
  }
  if (entree.error() != QFileDevice::NoError) {
    sortie.cancelWriting();
    return EchecCopie::Source;
  }
  if (precedent != '\n' && precedent != '\r' && sortie.write("\r\n", 2) != 2) {
    sortie.cancelWriting();
    return EchecCopie::Destination;
  }
  return sortie.commit() ? EchecCopie::Aucun : EchecCopie::Destination;
}

}  // namespace Reprise
