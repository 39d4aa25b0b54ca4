#pragma once
// The fields of the financial-document editor as texts, by name: what the
// computation, the load and the save work on, without a window. The editor
// shows them; a write that does not change a text is not a write, so that a
// computation that changes nothing leaves the boxes (and their caret) alone.

#include <QHash>
#include <QString>

class EtatFinance {
 public:
  QString Texte(const QString& nom) const { return m_champs.value(nom); }
  bool EstVide(const QString& nom) const { return Texte(nom).isEmpty(); }
  // True when the text changed.
  bool Definir(const QString& nom, const QString& texte) {
    auto it = m_champs.find(nom);
    if (it == m_champs.end()) {
      if (texte.isEmpty()) return false;
      m_champs.insert(nom, texte);
    } else {
      if (*it == texte) return false;
      *it = texte;
    }
    ++m_ecritures;
    return true;
  }
  // Number of writes that changed a text since the state was made.
  int Ecritures() const { return m_ecritures; }
  const QHash<QString, QString>& Champs() const { return m_champs; }

 private:
  QHash<QString, QString> m_champs;
  int m_ecritures = 0;
};
