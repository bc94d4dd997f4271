// The page runtime under the loads the pages put on it: a large entry page parsed and searched by
// id, an editable table built row by row through cell markup, and a click travelling from a field
// through the row's behaviour to the command element.
#include <benchmark/benchmark.h>

#include "frontend/frontend.h"
#include "platform/dom/dom.h"
#include "platform/dom/user_input.h"

namespace {

using namespace pelmar;

// Builds a form with a label and an input per field, plus a two-option select at every tenth field
// (indexes 0, 10, 20, …), so 100 fields give 100 inputs and 10 selects.
std::u16string EntryPage(int fields) {
  std::u16string html = u"<body><form>";
  for (int i = 0; i < fields; ++i) {
    std::u16string n = ToText(i);
    html += u"<label id=lbl" + n + u">Field " + n + u"</label><input id=txtField" + n + u" value=v" + n + u">";
    if (i % 10 == 0) html += u"<select id=cbo" + n + u"><option value=A>A</option><option value=B>B</option></select>";
  }
  return html + u"</form></body>";
}

void ParseEntryPage(benchmark::State& state) {
  std::u16string html = EntryPage(static_cast<int>(state.range(0)));
  // The page text is built once outside the loop, so only the parse is timed.
  for (auto _ : state) benchmark::DoNotOptimize(dom::Document::Parse(html));
}
BENCHMARK(ParseEntryPage)->Arg(100)->Arg(400);

void LookupLastFieldIgnoringCase(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  auto doc = dom::Document::Parse(EntryPage(n));
  // Asks for the last field in capitals, e.g. TXTFIELD99 for 100 fields, while the markup spells
  // it txtField99.
  std::u16string id = u"TXTFIELD" + ToText(n - 1);
  for (auto _ : state) benchmark::DoNotOptimize(doc->GetElementById(id));
}
BENCHMARK(LookupLastFieldIgnoringCase)->Arg(100)->Arg(400);

// One claims-table row: five cells whose inputs come from markup, the behaviour and its script.
void BuildTable(benchmark::State& state) {
  int rows = static_cast<int>(state.range(0));
  // Each iteration starts from a fresh document, so the rows of one iteration never add to the
  // next.
  for (auto _ : state) {
    auto doc = dom::Document::Parse(u"<div id=divClaim></div><span id=esExecuteCommand></span>");
    auto table = doc->CreateElement(u"TABLE");
    doc->GetElementById(u"divClaim")->ApplyElement(table, u"inside");
    for (int r = 0; r < rows; ++r) {
      auto row = table->InsertRow(-1);
      row->SetId(u"ACCLOGROW" + ToText(r));
      // Odd r gets clsEvenRow, so row 0 is clsOddRow.
      row->SetClassName(r % 2 ? u"clsEvenRow" : u"clsOddRow");
      for (auto id : {u"txtACCDATE", u"txtVEHNO", u"txtINSURER", u"txtNATURE", u"txtCLAIM"})
        row->InsertCell(-1)->SetInnerHTML(std::u16string(u"<Input id =") + id + u">");
      row->AddBehavior(u"./Behaviors/DataEntry.htc");
      // The row's onClicked puts a command text naming the clicked element and the row index into
      // esExecuteCommand, then clicks it.
      row->SetAttribute(u"onClicked", u"esExecuteCommand.innerText='cmdHighliteRow{#+#}' + event.srcElement.id + '{#,#}" +
                                          ToText(r) + u"';esExecuteCommand.click();");
    }
    // Looking up the last row and its txtCLAIM keeps the built table in use and adds a search over
    // all rows to the timed work.
    benchmark::DoNotOptimize(doc->GetElementById(u"ACCLOGROW" + ToText(rows - 1))->All(u"txtCLAIM"));
  }
}
BENCHMARK(BuildTable)->Arg(10)->Arg(50);

void ClickThroughRowBehaviour(benchmark::State& state) {
  frontend::FrontEnd fe;
  fe.AddPage(u"Grid.htm",
             u"<body><span id=esExecuteCommand></span><table><tr id=ACCLOGROW0><td><input id=txtVEHNO></td></tr>"
             u"</table></body>");
  fe.Show(u"Grid.htm");
  auto doc = fe.MainDocument();
  auto row = doc->GetElementById(u"ACCLOGROW0");
  row->AddBehavior(frontend::kDataEntryBehavior);
  row->SetAttribute(u"onClicked",
                    u"esExecuteCommand.innerText='cmdHighliteRow{#+#}' + event.srcElement.id + '{#,#}0';esExecuteCommand.click();");
  int clicks = 0;
  // Counts each click that reaches the command element; only the page and the row are set up
  // outside the loop.
  doc->GetElementById(u"esExecuteCommand")->AttachEvent(u"onclick", [&] { ++clicks; });
  auto field = doc->GetElementById(u"txtVEHNO");
  for (auto _ : state) {
    dom::user::Click(field);
    // Cleared after each click so the transcript does not grow with the iteration count.
    fe.ClearTranscript();
  }
  benchmark::DoNotOptimize(clicks);
}
BENCHMARK(ClickThroughRowBehaviour);

}  // namespace

BENCHMARK_MAIN();
