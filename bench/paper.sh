# Generated papers for the grading-pass benchmarks (sourced, not run). Needs $work, $root (a built
# sample exam root) and $ticket set.
#
# make_paper N: $work/paperN, the sample's grading-database folder with a paper of N choice
# questions (four options, standard B, every second answer right).
make_paper() {
    local n=$1 dir=$work/paper$1
    rm -rf "$dir"
    cp -r "$root/$ticket" "$dir"
    sqlite3 "$dir/analysis.mdb" <<SQL
delete from tbl_AnalysisPaper; delete from tbl_Account; delete from tbl_encrypt;
with recursive q(n) as (select 1 union all select n + 1 from q where n < $n)
insert into tbl_AnalysisPaper (I_QuestionNo, I_TypeID, S_Score, S_GetScore, M_TopicAns, M_StudentAnswer)
select n, 1, 2, 0, '2', case when n % 2 = 0 then '2' else '1' end from q where $n > 0;
insert into tbl_Account (I_QuestionNo, I_TypeID, I_Distin, I_RecNo, I_Difficult)
select I_QuestionNo, 1, 1, I_QuestionNo, 1 from tbl_AnalysisPaper;
SQL
    sqlite3 "$dir/pbase.mdb" <<SQL
delete from tbl_Title; delete from tbl_ChoiceVice;
insert into tbl_Title (I_QuestionNo, I_TypeID, I_Distin) select n, 1, 1 from
  (with recursive q(n) as (select 1 union all select n + 1 from q where n < $n) select n from q where $n > 0);
insert into tbl_ChoiceVice (I_QuestionNo, C_ChoiceAnswer)
select t.I_QuestionNo, l.c from tbl_Title t, (select 'A' c union all select 'B' union all select 'C' union all select 'D') l;
SQL
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
