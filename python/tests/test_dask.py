"""The recipe of the README: normcalc.sf mapped over a Dask array and over a
Dask data frame's column on a cluster of two worker processes gives exactly
the bytes that one process gives."""

import os

import numpy as np
import pandas as pd
import pytest

import normcalc

dask = pytest.importorskip("dask")
da = pytest.importorskip("dask.array")
dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")


@pytest.fixture(scope="module")
def client():
    # A task that ends its worker fails at once, instead of being tried again
    # on a new worker for ever.
    with dask.config.set({"distributed.scheduler.allowed-failures": 0}):
        with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                      dashboard_address=None) as cluster:
            with distributed.Client(cluster) as connected:
                yield connected


def scores(count):
    # Both tails far out, where the true values and the table differ most.
    generator = np.random.default_rng(20261213)
    return generator.standard_normal(count) * 4


def test_the_workers_are_other_processes(client):
    pids = set(client.run(os.getpid).values())
    assert len(pids) == 2 and os.getpid() not in pids


@pytest.mark.parametrize("table", [False, True], ids=["true", "table"])
def test_a_dask_array_gives_the_bytes_of_one_process(client, table):
    z = scores(100_000)
    blocks = da.from_array(z, chunks=10_000)
    p = client.persist(blocks.map_blocks(normcalc.sf, table=table, dtype=np.float64))
    distributed.wait(p)
    # The blocks were answered in both worker processes.
    assert all(client.has_what().values())
    assert p.compute().tobytes() == normcalc.sf(z, table=table).tobytes()


def test_a_dask_data_frame_column_gives_the_bytes_of_one_process(client):
    frame = pd.DataFrame({"z": scores(50_000)})
    partitioned = dd.from_pandas(frame, npartitions=8)
    with_p = partitioned.map_partitions(lambda part: part.assign(p=normcalc.two_sided(part["z"])))
    computed = with_p.compute()
    assert computed["p"].to_numpy().tobytes() == normcalc.two_sided(frame["z"]).tobytes()
