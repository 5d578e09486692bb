// The Advanced Panel Information list without its window: one row per CPU
// of the connected panel with its type, firmware, language, system type,
// hardware and state.
#pragma once

#include <array>
#include <string>
#include <vector>

class CZQLink;
class CZQDlgAbort;

class CZQPanelInfoAdvPresenter {
public:
  // Node, Type, Version, Language, System Type, HW Type, HW Vers., Status.
  using Row = std::array<std::string, 8>;

  explicit CZQPanelInfoAdvPresenter(CZQLink& link) : m_link(link) {}
  // Reads the CPU tables from the panel and makes the rows (CPUs 31 and 63
  // never appear). Link errors are thrown; `progress` may be null.
  void FillList(CZQDlgAbort* progress);
  const std::vector<Row>& GetRows() const { return m_rows; }
  const std::vector<int>& GetCpus() const { return m_cpus; }

private:
  CZQLink& m_link;
  std::vector<Row> m_rows;
  std::vector<int> m_cpus;
};
